#!/usr/bin/env bash
# Regenerates every level into a fresh folder and compares it with the committed content.
# Regenerate with build/levelgen.
set -euo pipefail
levelgen=$1
content=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$levelgen" "$content" "$out" > /dev/null
diff -r "$out/levels" "$content/levels" --exclude=README.md
diff -r "$out/assets/LevelCars" "$content/assets/LevelCars"
cmp "$out/assets/LevelData.json" "$content/assets/LevelData.json"
cmp "$out/assets/CheckpointData.json" "$content/assets/CheckpointData.json"
echo "levels regenerate byte for byte"
