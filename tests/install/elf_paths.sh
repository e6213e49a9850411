#!/bin/bash
# Every executable built in the tree: no run-time search path entry that is empty,
# relative or the working folder (the loader would take libraries from wherever the
# program is started). Arguments: the build folder.
set -euo pipefail
build=$1
checked=0 bad=""
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
    checked=$((checked + 1))
    # Lines like: 0x... (RUNPATH)  Library runpath: [a:b]
    while IFS= read -r paths; do
        IFS=: read -r -a entries <<<"$paths"
        # An empty list, a leading, trailing or doubled colon: an empty entry.
        [[ -z "$paths" || "$paths" == :* || "$paths" == *: || "$paths" == *::* ]] &&
            bad+="$file: empty entry in [$paths]"$'\n'
        for entry in "${entries[@]}"; do
            case "$entry" in
            "" | /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
            *) bad+="$file: relative entry '$entry'"$'\n' ;;
            esac
        done
    done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -path '*/CMakeFiles/*' -prune -o -type f -perm -u+x -print0)
[ "$checked" -gt 0 ] || { echo "FAIL: no executable found under $build" >&2; exit 1; }
if [ -n "$bad" ]; then
    printf 'FAIL: %s' "$bad" >&2
    exit 1
fi
echo "$checked executables, none with an empty or relative search path"
