#!/bin/bash
# Installs the game into a temporary prefix, moves the tree elsewhere and starts
# it from its launcher on the offscreen platform. The installed program honours
# no test hook, so once that is checked the test build of the same start-up
# (kletomir_probe) takes its place in the moved tree: it reports its first paint
# and quits by itself (KLETOMIR_FIRST_PAINT), and writes an error box to
# KLETOMIR_ERRORBOX_LOG instead of waiting for a click.
# Arguments: cmake, build folder, AppStream id, bin, program and data folders
# relative to the prefix, the probe.
set -euo pipefail
cmake=$1 build=$2 app_id=$3 bindir=$4 programdir=$5 datadir=$6 probe=$7

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cmake" --install "$build" --prefix "$tmp/staged" >/dev/null
# The tree must not depend on the prefix it was installed for.
mv "$tmp/staged" "$tmp/moved"
prefix=$tmp/moved

for file in "$bindir/kletomir" "$programdir/kletomir"; do
    [ -f "$prefix/$file" ] && [ -x "$prefix/$file" ] || fail "$file is not an installed program"
done
for file in "$programdir/rana.aal" "$datadir/bg.dat" share/applications/kletomir.desktop \
    "share/metainfo/$app_id.metainfo.xml" share/icons/hicolor/scalable/apps/kletomir.svg \
    share/man/man6/kletomir.6.gz share/doc/kletomir/copyright; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x$size/apps/kletomir.png
    [ -s "$prefix/$icon" ] || fail "$icon is not installed"
done
writable=$(find "$prefix" -perm /022)
[ -z "$writable" ] || fail "installed with group or other write permission: $writable"

# Its libraries come from the system: the installed program has no search path.
dynamic=$(readelf -d "$prefix/$programdir/kletomir")
! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" ||
    fail "the installed program has a search path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"

# The shipped program reads no environment variable of its own.
# (Whole outputs are kept: grep -q ending a pipe early would fail it under pipefail.)
shipped=$(strings -a "$prefix/$programdir/kletomir")
hooked=$(strings -a "$probe")
for hook in KLETOMIR_ERRORBOX_LOG KLETOMIR_FIRST_PAINT; do
    grep -qF "$hook" <<<"$hooked" || fail "the check for hooks does not find $hook in $probe either"
done
# Nor any other variable of ours: every test hook lives in the probe.
! grep -qF KLETOMIR_ <<<"$shipped" ||
    fail "the installed program names variables of ours: $(grep -F KLETOMIR_ <<<"$shipped" | tr '\n' ' ')"
install -m 755 "$probe" "$prefix/$programdir/kletomir"

# The desktop entry, its icon and the metadata fit together in the installed tree.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

# A fresh home of its own shows whether the game writes anything there.
mkdir -p "$tmp/home" "$tmp/runtime" "$tmp/elsewhere" "$tmp/path"
chmod 700 "$tmp/runtime"
ln -s "$prefix/$bindir/kletomir" "$tmp/path/kletomir"
snapshot() {
    (cd "$prefix" && find . -printf '%p %s %m %T@\n' | sort)
}
before=$(snapshot)

run_game() {
    (cd "$tmp/elsewhere" &&
        env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
            XDG_STATE_HOME="$tmp/home/.local/state" XDG_RUNTIME_DIR="$tmp/runtime" \
            KLETOMIR_FIRST_PAINT=1 KLETOMIR_ERRORBOX_LOG="$tmp/errors.log" \
            timeout 60 "$@")
}

# Starts the game with one of its files ($1) gone: it must end well, with an
# error box that names $2.
expect_box_naming() {
    local missing=$1 expected=$2 status=0
    run_game "$prefix/$bindir/kletomir" 2>"$tmp/stderr" || status=$?
    [ "$status" -eq 0 ] || fail "without $missing the game ended with status $status: $(cat "$tmp/stderr")"
    grep -qF "$expected" "$tmp/errors.log" 2>/dev/null ||
        fail "no error box naming $expected: $(cat "$tmp/errors.log" 2>/dev/null)"
}

# Through the PATH and a symbolic link, from an unrelated working folder.
status=0
PATH="$tmp/path:$PATH" run_game kletomir 2>"$tmp/stderr" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$tmp/stderr")"
grep -q '^first-paint ' "$tmp/stderr" || fail "the menu was never painted: $(cat "$tmp/stderr")"
[ ! -e "$tmp/errors.log" ] || fail "the game showed an error box: $(cat "$tmp/errors.log")"
[ "$before" = "$(snapshot)" ] || fail "the game changed its installed tree"
left=$(find "$tmp/home" "$tmp/elsewhere" -mindepth 1)
[ -z "$left" ] || fail "the game wrote files: $left"

# Without its frog the game names the actor library it missed, beside the program.
mv "$prefix/$programdir/rana.aal" "$tmp/rana.aal"
expect_box_naming rana.aal "$(cd "$prefix/$programdir" && pwd -P)/rana.aal"
mv "$tmp/rana.aal" "$prefix/$programdir/rana.aal"
rm "$tmp/errors.log"

# Without its background the game says which file it missed, in the data folder.
rm "$prefix/$datadir/bg.dat"
expect_box_naming bg.dat "\"$(cd "$prefix/$datadir" && pwd -P)/bg.dat\""

echo "installed game starts from $prefix/$bindir/kletomir"
