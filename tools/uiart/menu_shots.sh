#!/bin/bash
# Screenshots of every menu panel and dialog, in English and Turkish, at 16:9 and 4:3:
#   tools/uiart/menu_shots.sh [build folder] [output folder]
# (defaults: build, docs/screenshots/menu), named SCREEN-LANGUAGE-RATIO.png. Screens a player
# reaches by buttons are reached so (the garage's tabs, a car not owned, the purchase question
# and the store offer among them); the store's second page and the dialogs that later code
# opens are shown by copies of their templates with them in view. Needs sqlite3 and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screenshots/menu}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# variant NAME LANGUAGE: a content folder whose menu templates show what NAME asks for, with the
# texts the store's and the promotion's code would write in that language (0 English, 1 Turkish).
variant() {
    local dir=$work/content-$1-$2
    mkdir -p "$dir/templates/menu"
    for entry in "$root"/content/*; do
        case $(basename "$entry") in templates|scenes) ;; *) ln -s "$entry" "$dir/" ;; esac
    done
    for entry in "$root"/content/templates/*; do [ "$(basename "$entry")" = menu ] || ln -s "$entry" "$dir/templates/"; done
    mkdir -p "$dir/promo"
    cp "$root/docs/screenshots/car-chase.png" "$dir/promo/sample.png"
    python3 - "$root/content" "$dir" "$1" "$2" <<'PY' || return 1
import json, os, sys
src, dst, shown, turkish = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == '1'
def load(path):
    lines = [l for l in open(path, encoding='utf-8') if not l.lstrip().startswith('//')]
    return json.loads(''.join(lines))
def find(node, name):
    if node.get('name') == name: return node
    for c in node.get('children', []):
        f = find(c, name)
        if f: return f
def rect(o): return [c for c in o['components'] if c['type'] == 'RectTransform'][0]
def show(o, x=None):
    o['active'] = True
    if x is not None: rect(o)['anchoredPosition'][0] = x
for name in os.listdir(src + '/templates/menu'):
    if not name.endswith('.json'):
        continue
    t = load(src + '/templates/menu/' + name)
    if name == 'StorePanel.json' and shown == 'packs':
        find(t, 'CoinsPage')['active'] = False
        show(find(t, 'PacksPage'), 0)
    if name == 'CrossPromotion.json':
        for c in find(t, 'Picture')['components']:
            if c['type'] == 'RawImage': c['texture'] = 'promo/sample.png'
        for c in find(t, 'StoreButton')['children'][0]['components']:
            if c['type'] == 'Text': c['text'] = 'Hemen indir' if turkish else 'Get it now'
    if name == 'PurchasedPopUp.json':
        for c in find(t, 'Message')['components']:
            if c['type'] == 'Text':
                c['text'] = 'Hesabına 50000 altın eklendi!' if turkish else '50000 coins have been added to your balance!'
    if name == 'CrossPromotionReward.json':
        for c in find(t, 'Text')['components']:
            if c['type'] == 'Text': c['text'] = 'Earned coin 500'
    json.dump(t, open(dst + '/templates/menu/' + name, 'w', encoding='utf-8'), indent=1, ensure_ascii=False)
# Pop-ups the player cannot open by a button yet are shown by the scene itself.
scene = json.load(open(src + '/scenes/menu.json', encoding='utf-8'))
popups = {'purchased': 'PurchasedPopUp', 'promotion': 'CrossPromotion', 'promotionreward': 'CrossPromotionReward', 'loading': 'Loading'}
os.makedirs(dst + '/scenes', exist_ok=True)
for entry in os.listdir(src + '/scenes'):
    if entry != 'menu.json': os.symlink(src + '/scenes/' + entry, dst + '/scenes/' + entry)
canvas = [o for o in scene['objects'] if o['name'] == 'Canvas'][0]
for o in canvas['children']:
    if o['name'] == popups.get(shown): o['active'] = True
json.dump(scene, open(dst + '/scenes/menu.json', 'w', encoding='utf-8'), indent=1, ensure_ascii=False)
PY
    echo "$dir"
}

# The script of one screen: how to reach it from the main panel.
reach() {
    case $1 in
        main|purchased|promotion|promotionreward) echo "wait 40" ;;
        # The spinning coin faces the front after each whole turn of 2.5 s.
        loading) echo "wait 150" ;;
        modes) printf 'click Canvas/Panels/Main/Play\nwait 40\n' ;;
        career) printf 'click Canvas/Panels/Main/Play\nwait 40\nclick Canvas/Panels/Play/Modes/Career\nwait 80\n' ;;
        # The garage as a player with no coins finds it: the car turns on its platform, so every
        # screen waits the same before its picture.
        garage) printf 'click Canvas/Panels/Main/Garage\nwait 100\n' ;;
        rims|buyrim|paint|upgrades)
            local tab=RimsTab pick=""
            case $1 in
                buyrim) pick='Rims/Rim3' ;;
                paint) tab=ColorsTab pick='Colors/Color4' ;;
                upgrades) tab=UpgradesTab ;;
            esac
            printf 'click Canvas/Panels/Main/Garage\nwait 40\nclick Canvas/Panels/Garage/TopButtons/%s\nwait 30\n' $tab
            # A pick slides the marker over it in 0.4 s.
            [ -n "$pick" ] && printf 'click Canvas/Panels/Garage/%s\nwait 30\n' "$pick"
            echo "wait 20" ;;
        buycar) printf 'click Canvas/Panels/Main/Garage\nwait 50\nclick Canvas/Panels/Garage/NextCar\nwait 50\n' ;;
        buyquestion) printf 'click Canvas/Panels/Main/Garage\nwait 50\nclick Canvas/Panels/Garage/NextCar\nwait 30\nclick Canvas/Panels/Garage/BuyCar/Button\nwait 20\n' ;;
        gotostore) printf 'click Canvas/Panels/Main/Garage\nwait 50\nclick Canvas/Panels/Garage/NextCar\nwait 30\nclick Canvas/Panels/Garage/BuyCar/Button\nwait 10\nclick Canvas/BuyPopUp/Box/Yes\nwait 10\n' ;;
        options) printf 'click Canvas/Panels/Main/Options\nwait 40\n' ;;
        store|packs) printf 'click Canvas/Panels/Main/Store\nwait 40\n' ;;
        gifts) printf 'click Canvas/Panels/Main/Gifts\nwait 40\n' ;;
        info) printf 'click Canvas/Panels/Main/Info\nwait 40\n' ;;
        quit) printf 'wait 10\nkey Escape down\nwait 2\nkey Escape up\nwait 20\n' ;;
    esac
}

# The keyboard's focus ring on the mode choice, once.
focusScript='click Canvas/Panels/Main/Play
wait 40
key Right down
wait 2
key Right up
wait 10'

shoot() {  # SCREEN LANGUAGE(0 English, 1 Turkish) WIDTH HEIGHT CONTENT SCRIPT
    local dir=$work/run-$1-$2-$3x$4
    mkdir -p "$dir/data"
    local name=English
    [ "$2" = 1 ] && name=Turkish
    sqlite3 "$dir/data/settings.db" \
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
         INSERT INTO settings VALUES('language', $2), ('localization', '$name');"
    printf '%s\nscreenshot %s\nquit\n' "$6" "$dir/shot.png" > "$dir/script.txt"
    if ! "$build/game" --headless --seed 7 --data-dir "$dir/data" --content-dir "$5" --width "$3" --height "$4" \
        --script "$dir/script.txt" > "$dir/log.txt" 2>&1; then
        echo "menu_shots: $1 at $3x$4 failed:" >&2
        tail -3 "$dir/log.txt" >&2
        return 1
    fi
    local lang=en ratio=16x9
    [ "$2" = 1 ] && lang=tr
    [ "$4" -gt $(($3 * 10 / 16)) ] && ratio=4x3
    cp "$dir/shot.png" "$out/$1-$lang-$ratio.png"
}

plain=$root/content
for screen in main modes career garage rims paint upgrades buycar buyrim options store packs gifts info quit \
              purchased buyquestion gotostore promotion promotionreward loading focus; do
    script=$(reach "$screen")
    [ "$screen" = focus ] && script=$focusScript
    for language in 0 1; do
        content=$plain
        case $screen in
            packs|purchased|promotion|promotionreward|loading)
                content=$(variant "$screen" $language) || exit 1 ;;
        esac
        shoot "$screen" $language 960 540 "$content" "$script"
        shoot "$screen" $language 960 720 "$content" "$script"
    done
done
# The game writes its pictures fast (deflate level 3); kept in the repository, they are worth
# squeezing: the same pixels deflated at level 9 take about a quarter less room.
python3 - "$out" <<'PY'
import glob, struct, sys, zlib
for path in glob.glob(sys.argv[1] + '/*.png'):
    data = open(path, 'rb').read()
    pos, chunks, idat = 8, [], b''
    while pos < len(data):
        n = struct.unpack('>I', data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IDAT': idat += body
        else: chunks.append((kind, body))
    def chunk(kind, body): return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    out = data[:8]
    for kind, body in chunks:
        if kind == b'IEND': out += chunk(b'IDAT', zlib.compress(zlib.decompress(idat), 9))
        out += chunk(kind, body)
    open(path, 'wb').write(out)
PY
echo "menu_shots: pictures in $out"
