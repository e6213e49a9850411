#!/bin/bash
# Builds the Debian package into a temporary folder and checks what it ships: the
# program has no run-time search path, carries Debian's hardening (PIE, relocations
# read-only and bound at start, stack protector, fortified functions) and none of
# the test hooks; lintian, where installed, reports neither error nor warning.
# Arguments: cpack, build folder, the program's folder under /usr.
set -euo pipefail
cpack=$1 build=$2 programdir=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 20 "$tmp/cpack.log")"
debs=("$tmp"/*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package: $(tail -n 20 "$tmp/cpack.log")"
deb=${debs[0]}
dpkg-deb -x "$deb" "$tmp/root"
program=$tmp/root/usr/$programdir/kletomir
[ -f "$program" ] || fail "the package has no /usr/$programdir/kletomir"

# Speech: the Qt speech library is a dependency, the engine and its voice are recommended,
# and so are Qt's translations.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'libqt6texttospeech6' <<<"$depends" || fail "the package does not depend on the Qt speech library: $depends"
# The game links no network library (one game per desktop needs only a plain local
# socket): loading it and what it pulls in would cost every start.
! grep -q 'libqt6network' <<<"$depends" || fail "the package depends on Qt's network library: $depends"
for pkg in qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng qt6-translations-l10n; do
    grep -qw "$pkg" <<<"$recommends" || fail "the package does not recommend $pkg: $recommends"
done

dynamic=$(readelf -d "$program")
! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" ||
    fail "the packaged program has a search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
grep -qE '\(FLAGS\).*BIND_NOW' <<<"$dynamic" || fail "relocations are not bound at start (-z now)"
grep -qE '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "not a position-independent executable"
readelf -lW "$program" | grep -q GNU_RELRO || fail "no read-only relocations (-z relro)"
symbols=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
# The game may call no function glibc can fortify, so that is checked where it is
# decided: every source of the program compiled with the flags.
python3 - "$build/compile_commands.json" <<'PY' || fail "sources compiled without the hardening flags"
import json, sys
entries = [e for e in json.load(open(sys.argv[1])) if "/app/" in e["file"] or "/assistant/" in e["file"]]
missing = [e["file"] for e in entries
           if not all(f in e["command"] for f in ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong"))]
if not entries or missing:
    print("without hardening:", missing or "no sources found", file=sys.stderr)
    sys.exit(1)
PY

# No environment variable of ours at all: every test hook lives in kletomir_probe.
shipped=$(strings -a "$program")
! grep -qF KLETOMIR_ <<<"$shipped" ||
    fail "the packaged program names variables of ours: $(grep -F KLETOMIR_ <<<"$shipped" | tr '\n' ' ')"

if ! command -v lintian >/dev/null 2>&1; then
    echo "lintian is not installed (tools/debian-packages.txt lists it): the package's other checks passed"
    exit 77
fi
status=0
lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1 || status=$?
cat "$tmp/lintian.log"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings on $(basename "$deb")"
echo "$(basename "$deb"): hardened, no search path, no test hook, lintian clean"
