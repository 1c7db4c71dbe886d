#!/bin/bash
# Command-line mistakes stop levelcheck with status 2 and say what was wrong, before any level runs.
set -u
tool="$1"
fail=0
check() {
    local want="$1"; shift
    local err status
    err=$("$tool" "$@" 2>&1 >/dev/null); status=$?
    if [ "$status" -ne 2 ] || [[ "$err" != *"$want"* ]]; then
        echo "levelcheck $*: status $status, stderr: $err (wanted 2 and \"$want\")"
        fail=1
    fi
}
check 'unknown option "--fast"' --fast
check '--level needs a level number' --level 0
check '--level needs a level number' --level x
check '--levels needs a range' --levels 5-3
check '--levels needs a range' --levels 5
check '--mode is career, checkpoint, all or drift' --mode free
check '--timeout needs whole seconds' --timeout 0
check '--report needs a value' --report
check '--skip needs levels like' --skip 27
check '--skip needs levels like' --skip free:2
check '--skip needs levels like' --skip career:1,
"$tool" --help | grep -q -- "--levels A-B" || { echo "--help does not list --levels"; fail=1; }
exit $fail
