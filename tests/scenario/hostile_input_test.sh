#!/usr/bin/env bash
# Bad input as a hostile but honest tester brings it, through the real binaries: each case once
# crashed, hung, lost progress or passed as success. Each must end with a clear line and a
# sound result.
#
#   hostile_input_test.sh GAME SAVETOOL CONTENTCHECK CONTENT_DIR WORK_DIR
set -u
game=$(realpath "$1")
savetool=$(realpath "$2")
contentcheck=$(realpath "$3")
content=$(realpath "$4")
work=$5
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() { # NAME EXPECTED ACTUAL
    if [[ "$2" != "$3" ]]; then
        echo "FAIL $1: expected [$2] got [$3]"
        failures=$((failures + 1))
    fi
}
has() { # NAME FILE TEXT: the file holds the text
    if ! grep -qF -- "$3" "$2"; then
        echo "FAIL $1: no [$3] in: $(head -c 600 "$2")"
        failures=$((failures + 1))
    fi
}

player500='{"ownedCarIndex":0,"playerCoin":500,"unlockedCheckpoint":1,"unlockedCareer":1,"isRemovedAds":false,"is3x":false}'
# From the menu into Free (a save point for all 18 records), then the state line.
cat > "$work/free.txt" <<'EOF'
wait 2
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
wait 10
click Canvas/Panels/Play/Modes/Free
until scene == 1 timeout 5s
state
EOF
coins() { grep -o '"coins":[0-9]*' "$1" | tail -1; }

# --- SIGTERM and SIGINT end any run like quit, with the store flushed. An ignored signal shows as
# a run still going long after it; how quickly a loaded machine gets there is not the question.
stopped_by() { # SIGNAL command...: prints "STATUS ended" or "still running"
    local signal=$1
    shift
    "$@" > "$work/out" 2> "$work/err" &
    local pid=$! waited=0
    sleep 1
    kill -"$signal" "$pid"
    while kill -0 "$pid" 2> /dev/null && [ "$waited" -lt 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$pid" 2> /dev/null; then
        kill -KILL "$pid"
        wait "$pid" 2> /dev/null
        echo "still running"
    else
        wait "$pid"
        echo "$? ended"
    fi
}
check "SIGTERM ends a headless run" "0 ended" "$(stopped_by TERM "$game" --headless --data-dir "$work/signal")"
check "SIGINT ends a headless run" "0 ended" "$(stopped_by INT "$game" --headless --data-dir "$work/signal")"
check "SIGTERM ends a windowed run" "0 ended" \
    "$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy stopped_by TERM "$game" --data-dir "$work/signal")"
check "SIGTERM ends a run still reading its script" "0 ended" \
    "$(sleep 30 | stopped_by TERM "$game" --headless --data-dir "$work/signal" --script -)"
{ cat "$work/free.txt"; echo "until scene == 7 timeout 600s"; } > "$work/free-wait.txt"
check "SIGTERM after a save point" "0 ended" \
    "$(stopped_by TERM "$game" --headless --data-dir "$work/signal-saved" --script "$work/free-wait.txt")"
check "the records of that run are stored" 18 "$("$savetool" list --data-dir "$work/signal-saved" | wc -l)"

# --- Progress belongs to the player, not to where the folder lives.
first="$work/first"
printf '%s' "$player500" | "$savetool" write --data-dir "$first" Z2FtZSBkYXRh --key-prefix "$first"
cp -r "$first" "$work/copied"
mv "$first" "$work/moved"
ln -s "$work/moved" "$work/linked"
for folder in copied moved; do
    "$game" --headless --data-dir "$work/$folder" --script "$work/free.txt" > "$work/out" 2> "$work/err"
    check "a $folder folder keeps its coins" '"coins":500' "$(coins "$work/out")"
    has "a $folder folder says its records are carried over" "$work/err" "are carried over to \"parkline\""
    "$game" --headless --data-dir "$work/$folder" --script "$work/free.txt" > "$work/out" 2> "$work/err"
    check "a $folder folder keeps its coins the next time" '"coins":500' "$(coins "$work/out")"
    check "the carry-over happens once" 0 "$(grep -c "carried over" "$work/err")"
done
"$game" --headless --data-dir "$work/linked" --script "$work/free.txt" > "$work/out" 2> "$work/err"
check "a folder reached through a link keeps its coins" '"coins":500' "$(coins "$work/out")"

# --- A read-only folder: progress read and shown, one warning that changes will not be saved.
readonly="$work/readonly"
printf '%s' "$player500" | "$savetool" write --data-dir "$readonly" Z2FtZSBkYXRh
chmod 555 "$readonly"
chmod 444 "$readonly/settings.db"
as_reader=()
# Permission bits do not stop root: the game then runs as nobody.
[ "$(id -u)" -eq 0 ] && as_reader=(setpriv --reuid=65534 --regid=65534 --clear-groups)
chmod 644 "$work/free.txt"
chmod o+x "$work"
"${as_reader[@]}" "$game" --headless --data-dir "$readonly" --script "$work/free.txt" > "$work/out" 2> "$work/err"
check "a read-only folder shows its coins" '"coins":500' "$(coins "$work/out")"
check "with one warning" 1 "$(grep -c '^warning:' "$work/err")"
check "and no error" 0 "$(grep -c '^error:' "$work/err")"
has "saying changes will not be saved" "$work/err" "changes will not be saved"
chmod 755 "$readonly"

# --- Damaged content: contentcheck fails on each damage, the game refuses it with a clear line.
damaged="$work/content"
cp -r "$content" "$damaged"
python3 - "$damaged" <<'EOF'
import re, sys
root = sys.argv[1]
menu = open(root + "/scenes/menu.json").read()
open(root + "/scenes/menu.json", "w").write(menu.replace('"name"', '"width": 1e999, "name"', 1))
car = open(root + "/cars/Car03.json").read()
open(root + "/cars/Car03.json", "w").write(car.replace("{", '{"deep": ' + "[" * 200000 + "]" * 200000 + ",", 1))
levels = open(root + "/assets/LevelData.json").read()
open(root + "/assets/LevelData.json", "w").write(re.sub(r'(?<=[\[,: ])-?\d+(\.\d+)?(?=[,\]\s}])', '1e38', levels))
open(root + "/Localization/English.csv", "a").write('broken,"never closed\n')
open(root + "/Localization/Turkish.csv", "a").write("crashed,again\n")
EOF
"$contentcheck" --content-dir "$damaged" > "$work/out" 2> "$work/err"
check "contentcheck fails on damaged content" 1 $?
has "a number no double holds" "$work/out" "scenes/menu.json:"
has "a number no double holds, where" "$work/out" "number overflow parsing '1e999'"
has "nesting 200,000 deep" "$work/out" "nested deeper than 64 levels"
has "absurd level numbers" "$work/out" "cannot be played"
has "an unbalanced quote" "$work/out" "a quote opens a cell and never closes"
has "a duplicate key" "$work/out" "key \"crashed\" is already defined"

# The menu scene itself cannot be read: the game stops at once with the place, no core dump.
"$game" --headless --data-dir "$work/menu" --content-dir "$damaged" --frames 5 > /dev/null 2> "$work/err"
check "a menu that cannot be read stops the game" 1 $?
has "saying where" "$work/err" "menu.json:"

# A level of absurd numbers is refused: back in the menu, nothing paid.
cp "$content/scenes/menu.json" "$damaged/scenes/menu.json"
cat > "$work/career.txt" <<'EOF'
wait 2
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
click Canvas/Panels/Play/Modes/Career
wait 40
click Canvas/Panels/Play/CareerList/Levels/Cell
wait 90
state
EOF
"$game" --headless --data-dir "$work/career" --content-dir "$damaged" --script "$work/career.txt" > "$work/out" 2> "$work/err"
check "a refused level ends the run normally" 0 $?
check "back in the menu" '"scene":0' "$(grep -o '"scene":[0-9]*' "$work/out" | tail -1)"
check "nothing paid" '"coins":0' "$(coins "$work/out")"
has "saying why" "$work/err" "career level 1 cannot be played"
has "a damaged text table is refused" "$work/err" "Text table Localization/English is damaged (line"

# A 50 MB scene is refused by its size, at once.
python3 -c "import sys; sys.stdout.write('{\"objects\":[' + ','.join(['{\"name\":\"x\"}'] * 4000000) + ']}')" > "$damaged/scenes/menu.json"
start=$(date +%s%N)
"$game" --headless --data-dir "$work/huge" --content-dir "$damaged" --frames 5 > /dev/null 2> "$work/err"
check "an oversize scene stops the game" 1 $?
check "at once" 1 $(( ($(date +%s%N) - start) < 3000000000 ))
has "saying why" "$work/err" "a data file may hold"
"$contentcheck" --content-dir "$damaged" > "$work/out" 2> "$work/err"
check "contentcheck fails on an oversize scene" 1 $?
has "naming it and its size" "$work/out" "scenes/menu.json: does not load: $damaged/scenes/menu.json: 52000013 bytes, more than"
has "against the bound" "$work/out" "a data file may hold"
rm -f "$damaged/scenes/menu.json"

exit $((failures > 0))
