#!/usr/bin/env bash
# The layering of the code, read from its include lines. Fails when
# - anything in engine/ includes game/, or
# - game folders include each other in a circle, of two folders or more: the subsystems stack
#   in one order, each including only folders below it. The files at the top of game/ (the
#   program, the list of modules) stand above every folder and may include any of them.
# Usage: check_includes.sh REPOSITORY_ROOT
set -euo pipefail
cd "${1:?usage: check_includes.sh REPOSITORY_ROOT}"
status=0

# Include lines only: a comment naming a path is not an include.
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/'
sources=(--include='*.h' --include='*.hpp' --include='*.cpp')

if found=$(grep -rnE "${sources[@]}" "$include" engine); then
    printf 'engine/ includes game/:\n%s\n' "$found"
    status=1
fi

# "from to" for every include of one game folder by another.
edges=$(grep -rnoE "${sources[@]}" "${include}[A-Za-z0-9_]+/" game |
    sed -nE 's#^game/([^/:]+)/[^:]*:[0-9]+:.*game/([^/]+)/$#\1 \2#p' | awk '$1 != $2' | sort -u)
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null); then
    members=$(printf '%s\n' "$loop" | sed -nE 's/^tsort: ([^ ]+)$/\1/p' | sort -u)
    printf 'game folders include each other in a circle: %s\n' "$(echo $members)"
    # The include lines that close it, so the one to cut can be chosen.
    while read -r from to; do
        if grep -qx "$from" <<<"$members" && grep -qx "$to" <<<"$members"; then
            grep -rnE "${sources[@]}" "${include}${to}/" "game/$from" | sed 's/^/  /'
        fi
    done <<<"$edges"
    status=1
fi

exit $status
