#!/bin/bash
# The pictures of the desktop advert host's cards (content/adverts/pictures/), taken from the game
# itself with its on-screen controls and menus hidden:
#   tools/uiart/advert_pictures.sh [build folder] [output folder]
# (defaults: build, content/adverts/pictures). Needs python3 and build/savetool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/content/adverts/pictures}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A content folder whose scenes show no controls: the driving scene keeps only its drift
# counter and countdown; with 1 the menu shows no canvas at all.
variant() {
    local dir=$work/content-$1
    mkdir -p "$dir/scenes"
    for entry in "$root"/content/*; do [ "$(basename "$entry")" = scenes ] || ln -s "$entry" "$dir/"; done
    python3 - "$root/content/scenes" "$dir/scenes" "$1" <<'PY'
import json, os, sys
src, dst, hideMenu = sys.argv[1], sys.argv[2], sys.argv[3] == '1'
for name in os.listdir(src):
    if name not in ('driving.json', 'menu.json'):
        os.symlink(os.path.join(src, name), os.path.join(dst, name))
        continue
    scene = json.load(open(os.path.join(src, name), encoding='utf-8'))
    for o in scene['objects']:
        if name == 'driving.json' and o.get('name') == 'Panels': o['active'] = False
        if name == 'driving.json' and o.get('name') == 'Controls':
            o['children'] = [c for c in o['children'] if c.get('name') in ('DriftText', 'Timer')]
        if name == 'menu.json' and hideMenu and o.get('name') == 'Canvas': o['active'] = False
    json.dump(scene, open(os.path.join(dst, name), 'w', encoding='utf-8'), indent=1, ensure_ascii=False)
PY
    echo "$dir"
}

# "[true,false,...]" with entry 0 and entry $1 owned, of eight.
owned() {
    local out="" i
    for i in 0 1 2 3 4 5 6 7; do
        if [ "$i" = 0 ] || [ "$i" = "$1" ]; then out+="true,"; else out+="false,"; fi
    done
    echo "[${out%,}]"
}

# The player drives CAR in PAINT on RIM (indices from 0): brighter than the first start's white car.
given() {  # DATA CAR PAINT RIM
    echo "{\"ownedCarIndex\":$2,\"playerCoin\":0,\"unlockedCheckpoint\":1,\"unlockedCareer\":1,\"isRemovedAds\":false,\"is3x\":false}" |
        "$build/savetool" write --data-dir "$1" Z2FtZSBkYXRh
    echo "{\"isCarUnlocked\":true,\"rimIndex\":$4,\"colorIndex\":$3,\"rims\":$(owned "$4"),\"colors\":$(owned "$3")}" |
        "$build/savetool" write --data-dir "$1" "Y2Fy$2"
}

shoot() {  # NAME CONTENT CAR PAINT RIM SCRIPT
    local dir=$work/run-$1
    mkdir -p "$dir/data"
    given "$dir/data" "$3" "$4" "$5"
    set -- "$1" "$2" "$6"
    printf '%s\nscreenshot %s\nquit\n' "$3" "$out/$1.jpg" > "$dir/script.txt"
    if ! "$build/game" --headless --seed 7 --data-dir "$dir/data" --content-dir "$2" --width 960 --height 480 \
        --script "$dir/script.txt" > "$dir/log.txt" 2>&1; then
        echo "advert_pictures: $1 failed:" >&2
        tail -3 "$dir/log.txt" >&2
        return 1
    fi
}

driving=$(variant 0)
showroom=$(variant 1)
start='wait 2
click Canvas/Panels/Main/Play
wait 40'
shoot drift "$driving" 16 3 3 "$start
click Canvas/Panels/Play/Modes/Drift
until scene == 1 timeout 5s
key Up down
wait 4s
key Right down
key Space down
wait 0.6s"
shoot career "$driving" 15 2 6 "$start
click Canvas/Panels/Play/Modes/Career
wait 80
click Canvas/Panels/Play/CareerList/Levels/Cell
until scene == 1 timeout 5s
key Up down
wait 1.5s"
shoot garage "$showroom" 16 3 3 "wait 120"
echo "advert_pictures: pictures in $out"
