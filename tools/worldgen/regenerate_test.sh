#!/usr/bin/env bash
# Regenerates every world into a fresh folder and compares it with the committed content:
# a generator change without its data, or hand-edited data, fails here.
set -euo pipefail
worldgen=$1
content=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$worldgen" "$out" > /dev/null
diff -r "$out/worlds" "$content/worlds" --exclude=README.md
echo "worlds regenerate byte for byte"
