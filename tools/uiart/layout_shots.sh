#!/bin/bash
# Screenshots of the menu screens and of the three control groups at 1920x1080, 1024x768 and
# 2340x1080, for checking that nothing overlaps or leaves the screen:
#   tools/uiart/layout_shots.sh [build folder] [output folder]
# (defaults: build, docs/screenshots/layouts). The stored steering method is written into a
# fresh settings store before each run; the road prompts and the result panels are shown by
# copies of the driving scene with them in view (the result rows slid in, sample numbers). Needs sqlite3 and python3; with ImageMagick's
# convert the pictures are shrunk to 360 pixels high, 256 colours.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screenshots/layouts}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# variant NAME SHOWN: content with every folder linked and a driving scene in which SHOWN (the
# prompts, or a panel's name) is in view.
variant() {
    local dir=$work/content-$1
    mkdir -p "$dir/scenes"
    for entry in "$root"/content/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$dir/"; done
    for entry in "$root"/content/scenes/*; do [ "$(basename "$entry")" = driving.json ] || ln -s "$entry" "$dir/scenes/"; done
    python3 - "$root/content/scenes/driving.json" "$dir/scenes/driving.json" "$2" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
shown = sys.argv[3]
def rect(o): return [c for c in o['components'] if c['type'] == 'RectTransform'][0]
top = {o['name']: o for o in d['objects']}
if shown == 'prompts':
    for o in top['Controls']['children']:
        if o['name'] in ('MoveForward', 'MoveRightLeft'): rect(o)['anchoredPosition'][1] = -10
else:
    top['Controls']['active'] = False  # hidden behind a panel in the game too
    for panel in top['Panels']['children']:
        if panel['name'] == shown:
            panel['active'] = True
            for o in panel['children']:
                if rect(o)['anchoredPosition'][0] == 2000: rect(o)['anchoredPosition'][0] = 0
                for c in o.get('children', []):
                    for t in c['components']:
                        if c['name'] == 'Value' and t['type'] == 'Text': t['text'] = '120'
        if panel['name'] == 'BadgeSlot' and shown == 'CareerComplete':
            badge = panel['children'][0]
            badge['active'] = True
            rect(badge)['anchoredPosition'] = [0, 0]
json.dump(d, open(sys.argv[2], 'w'), indent=1)
PY
    echo "$dir"
}
prompts=$(variant prompts prompts)
careerComplete=$(variant career CareerComplete)
gameOver=$(variant gameover GameOver)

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
cat > "$work/pause.txt" <<'TXT'
wait 2
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
wait 10
click Canvas/Panels/Play/Modes/Free
until scene == 1 timeout 5s
wait 30
click Controls/Pause
wait 30
screenshot OUT/panel-pause.png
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
    sed 's/MODE/Checkpoint/; s/NAME/arrows-prompts/' "$work/drive.txt" | run $size 2 "$prompts"
    sed 's/MODE/Drift/; s/NAME/tilt/' "$work/drive.txt" | run $size 1 "$root/content"
    run $size 0 "$root/content" < "$work/pause.txt"
    sed 's/MODE/Drift/; s/drive-NAME/panel-career-complete/' "$work/drive.txt" | run $size 0 "$careerComplete"
    sed 's/MODE/Drift/; s/drive-NAME/panel-game-over/' "$work/drive.txt" | run $size 0 "$gameOver"
done
echo "layout_shots: pictures in $out"
