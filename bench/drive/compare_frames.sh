#!/usr/bin/env bash
# Runs two builds' driving frame benches in turn, ROUNDS times (default 5), on cores 2-14, and
# prints each run's median frame (and the game thread's CPU a frame, where the software
# renderer's vertex work runs) with the load beside it: figures of two builds are only
# comparable taken side by side on a shared machine.
#   bench/drive/compare_frames.sh OTHER/bench_driving_frame [ROUNDS] [THIS/bench_driving_frame]
set -euo pipefail
other=${1:?usage: compare_frames.sh OTHER/bench_driving_frame [ROUNDS] [THIS/bench_driving_frame]}
rounds=${2:-5}
this=${3:-$(cd "$(dirname "$0")/../.." && pwd)/build/bench_driving_frame}
for ((round = 1; round <= rounds; ++round)); do
  for bench in "$other" "$this"; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    taskset -c 2-14 "$bench" --benchmark_filter='Career1Frame|FreeTownFrame' 2>/dev/null |
      awk -v bench="$bench" -v load="$load" '/iterations:400/ {
        median = ""; triangles = ""
        for (i = 1; i <= NF; ++i) {
          if ($i ~ /^medianFrameMs=/) median = substr($i, 15)
          if ($i ~ /^triangles=/) triangles = substr($i, 11)
        }
        split($1, name, "/")
        printf "%-14s median %6.2f ms  mean %s ms  game thread %s ms  triangles %s  load %s  %s\n", name[1], median, $2, $4, triangles, load, bench
      }'
  done
done
