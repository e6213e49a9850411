#!/bin/sh
# The desktop entry and the AppStream metadata pass Debian's validators.
# desktop-file-validate only prints warnings, so any warning or error fails here;
# its hints (two main categories, Education and Game, on purpose) are allowed.
set -u
desktop=$1
metainfo=$2
status=0

out=$(desktop-file-validate "$desktop" 2>&1) || status=1
printf '%s\n' "$out" | grep -v '^$' || true
if printf '%s\n' "$out" | grep -Eq '(error|warning): '; then
    status=1
fi

appstreamcli validate --no-net "$metainfo" || status=1
exit $status
