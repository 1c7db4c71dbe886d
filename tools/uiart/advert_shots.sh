#!/bin/bash
# Screenshots of the advert host's screens on the desktop, in English and Turkish at 16:9:
#   tools/uiart/advert_shots.sh [build folder] [output folder]
# (defaults: build, docs/screenshots/adverts), named SCREEN-LANGUAGE.png: the consent question
# of the first start, the automatic advert's card while driving, both pages of the store, the
# store's video half-way and the store once it has paid. Needs sqlite3.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screenshots/adverts}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A card stops the game's clock, so the scripts wait in frames while one is up.
consent='until active ConsentDialog timeout 2s
wait 30'
answered='until active ConsentDialog timeout 2s
click ConsentDialog/Box/Yes
wait 2'
card="$answered
click Canvas/Panels/Main/Play
wait 40
click Canvas/Panels/Play/Modes/Free
until scene == 1 timeout 5s
until adverts.calls.1 == \"AutoAD45()\" timeout 31s
wait 150"
coins="$answered
click Canvas/Panels/Main/Store
wait 40"
packs="$coins
click Canvas/Panels/Store/Pages/PacksButton
wait 40"
video="$answered
click Canvas/Panels/Main/Store
wait 40
click Canvas/Panels/Store/CoinsPage/MidCoin
wait 150"
paid="$video
wait 200"

shoot() {  # SCREEN LANGUAGE(0 English, 1 Turkish) SCRIPT
    local dir=$work/run-$1-$2
    mkdir -p "$dir/data"
    local name=English lang=en
    [ "$2" = 1 ] && name=Turkish && lang=tr
    sqlite3 "$dir/data/settings.db" \
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
         INSERT INTO settings VALUES('language', $2), ('localization', '$name');"
    printf '%s\nscreenshot %s\nquit\n' "$3" "$out/$1-$lang.png" > "$dir/script.txt"
    if ! "$build/game" --headless --seed 7 --advert-host desktop --data-dir "$dir/data" --width 960 --height 540 \
        --script "$dir/script.txt" > "$dir/log.txt" 2>&1; then
        echo "advert_shots: $1 failed:" >&2
        tail -3 "$dir/log.txt" >&2
        return 1
    fi
}

for language in 0 1; do
    shoot consent $language "$consent"
    shoot card $language "$card"
    shoot coins $language "$coins"
    shoot packs $language "$packs"
    shoot video $language "$video"
    shoot paid $language "$paid"
done
echo "advert_shots: pictures in $out"
