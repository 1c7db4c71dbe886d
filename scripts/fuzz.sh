#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz tree (clang, tests/fuzz) and runs every target for MINUTES
# minutes, at most PARKLINE_JOBS (default 3) at a time, each from its seed corpus plus what
# earlier runs found (build-fuzz/fuzz-work/TARGET/corpus).
#
#   scripts/fuzz.sh MINUTES [TARGET...]
#
# Prints, per target, the executions, the coverage (edges and features) and the findings; a
# finding (crash, leak, timeout, out of memory) is kept as build-fuzz/fuzz-work/TARGET/crash-*
# and the script exits non-zero. Turn each finding into a test.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:?usage: scripts/fuzz.sh MINUTES [TARGET...]}
shift
source "$ROOT/scripts/setup.sh"
install_missing_packages
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
configure_tree build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARKLINE_FUZZ=ON \
    -DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$(command -v clang++)"
build_tree build-fuzz
build=$ROOT/build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seeds in "$ROOT"/tests/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
jobs=${PARKLINE_JOBS:-3}
seconds=$((minutes * 60))

run() { # target
    local target=$1 work=$build/fuzz-work/$1
    mkdir -p "$work/corpus"
    "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$ROOT/tests/fuzz/corpus/$target" \
        > "$work/last-run.log" 2>&1
    echo $? > "$work/last-status"
}

running=0
for target in "${targets[@]}"; do
    [ -x "$build/$target" ] || { echo "fuzz: no target $target" >&2; exit 2; }
    run "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

findings_total=0
printf '%-20s %14s %8s %9s %9s %s\n' target executions edges features corpus findings
for target in "${targets[@]}"; do
    work=$build/fuzz-work/$target
    log=$work/last-run.log
    executions=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
    last=$(grep -E '^#[0-9]+.*(cov|ft):' "$log" | tail -1)
    edges=$(grep -oE 'cov: [0-9]+' <<< "$last" | grep -oE '[0-9]+')
    features=$(grep -oE 'ft: [0-9]+' <<< "$last" | grep -oE '[0-9]+')
    corpus=$(ls "$work/corpus" | wc -l)
    findings=$(ls "$work" | grep -cE '^(crash|leak|timeout|oom|slow-unit)-')
    [ "$(cat "$work/last-status")" -ne 0 ] && [ "$findings" -eq 0 ] && findings=1
    findings_total=$((findings_total + findings))
    printf '%-20s %14s %8s %9s %9s %s\n' "$target" "${executions:-?}" "${edges:-?}" "${features:-?}" "$corpus" "$findings"
done
[ "$findings_total" -eq 0 ]
