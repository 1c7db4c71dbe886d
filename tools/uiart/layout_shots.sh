#!/bin/bash
# Screenshots of the menu screens and of the three control groups at 1920x1080, 1024x768 and
# 2340x1080, for checking that nothing overlaps or leaves the screen:
#   tools/uiart/layout_shots.sh [build folder] [output folder]
# (defaults: build, docs/screenshots/layouts). The stored steering method is written into a
# fresh settings store before each run; the road prompts are shown by a copy of the driving
# scene with them at their shown position. Needs sqlite3 and python3; with ImageMagick's
# convert the pictures are shrunk to 360 pixels high, 256 colours.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screenshots/layouts}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Content with the prompts in view: every folder linked, the driving scene changed.
variant=$work/content
mkdir -p "$variant/scenes"
for entry in "$root"/content/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$variant/"; done
for entry in "$root"/content/scenes/*; do [ "$(basename "$entry")" = driving.json ] || ln -s "$entry" "$variant/scenes/"; done
python3 - "$root/content/scenes/driving.json" "$variant/scenes/driving.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
controls = [o for o in d['objects'] if o['name'] == 'Controls'][0]
for o in controls['children']:
    if o['name'] in ('MoveForward', 'MoveRightLeft'):
        rect = [c for c in o['components'] if c['type'] == 'RectTransform'][0]
        rect['anchoredPosition'][1] = -10
json.dump(d, open(sys.argv[2], 'w'), indent=1)
PY

cat > "$work/menu.txt" <<'TXT'
wait 3
screenshot OUT/menu-main.png
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
wait 30
screenshot OUT/menu-modes.png
click Canvas/Panels/Play/Modes/Career
wait 70
screenshot OUT/menu-career.png
click Canvas/Panels/Play/CareerList/Back
wait 30
click Canvas/Panels/Play/Modes/Back
wait 40
click Canvas/Panels/Main/Garage
wait 40
screenshot OUT/menu-garage.png
click Canvas/Panels/Garage/Back
wait 40
key Escape down
wait 2
key Escape up
wait 20
screenshot OUT/menu-quit.png
quit
TXT
cat > "$work/drive.txt" <<'TXT'
wait 2
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
wait 10
click Canvas/Panels/Play/Modes/MODE
until scene == 1 timeout 5s
wait 40
screenshot OUT/drive-NAME.png
quit
TXT

# run SIZE CONTROL CONTENT < script
run() {
    local dir=$work/run-$RANDOM
    mkdir -p "$dir/data"
    sqlite3 "$dir/data/settings.db" \
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID; INSERT INTO settings VALUES('control', $2);"
    sed "s#OUT/\([a-z-]*\)\.png#$dir/\1-$1.png#" > "$dir/script.txt"
    if ! "$build/game" --headless --seed 7 --data-dir "$dir/data" --content-dir "$3" --width "${1%x*}" --height "${1#*x}" \
        --script "$dir/script.txt" > "$dir/log.txt" 2>&1; then
        echo "layout_shots: a run at $1 failed:" >&2
        tail -3 "$dir/log.txt" >&2
        return 1
    fi
    for shot in "$dir"/*.png; do
        if command -v convert > /dev/null; then
            convert "$shot" -resize x360 -strip -colors 256 PNG8:"$out/$(basename "$shot")"
        else
            cp "$shot" "$out/"
        fi
    done
}

for size in 1920x1080 1024x768 2340x1080; do
    run $size 0 "$root/content" < "$work/menu.txt"
    sed 's/MODE/Free/; s/NAME/wheel/' "$work/drive.txt" | run $size 0 "$root/content"
    sed 's/MODE/Checkpoint/; s/NAME/arrows-prompts/' "$work/drive.txt" | run $size 2 "$variant"
    sed 's/MODE/Drift/; s/NAME/tilt/' "$work/drive.txt" | run $size 1 "$root/content"
done
echo "layout_shots: pictures in $out"
