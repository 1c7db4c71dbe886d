#!/usr/bin/env bash
# Crash trials: kills the game at random moments while it writes its records, then checks that
# the store still holds every record, readable and unchanged, and that the game starts again
# without finding damage.
#
#   scripts/crash-trials.sh N [BUILD_DIR]
#
# Each trial seeds a fresh data folder with a player record and 17 car records of distinct
# values (every other trial under an older version's key prefix, so the kill may also land in
# the carry-over to the current prefix), runs the game headless through save bursts (every mode
# start writes all 18 records) and sends SIGKILL after a random delay. Trials run
# PARKLINE_JOBS at a time (default 3); CRASH_TRIALS_SEED repeats a series. Prints one line per
# failed trial and a summary; exits non-zero when any trial lost or damaged a record (or the
# game had ended before its kill, which would prove nothing).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:?usage: scripts/crash-trials.sh N [BUILD_DIR]}
build=$(cd "${2:-$ROOT/build}" && pwd)
game=$build/game
savetool=$build/savetool
jobs=${PARKLINE_JOBS:-3}
seed=${CRASH_TRIALS_SEED:-$(date +%s)}
work=$build/crash-trials.$$
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# One cycle (menu, Free, back) takes about 30 ms headless; 400 outlast the latest kill.
cycles=400
{
    for ((c = 0; c < cycles; ++c)); do
        cat <<'EOF'
wait 2
click Canvas/Panels/Main/Play
until inactive Canvas/Panels/Main timeout 2s
wait 10
click Canvas/Panels/Play/Modes/Free
until scene == 1 timeout 5s
click Controls/Pause
until active Panels/Pause timeout 1s
click Panels/Pause/MainMenu
until scene == 0 timeout 5s
EOF
    done
    echo quit
} > "$work/burst.txt"

player_json() { # coins owned-car
    printf '{"ownedCarIndex":%d,"playerCoin":%d,"unlockedCheckpoint":3,"unlockedCareer":9,"isRemovedAds":false,"is3x":true}' "$2" "$1"
}
car_json() { # index
    local i=$1 rims="true" colors="true"
    for ((k = 1; k < 8; ++k)); do
        rims+=",$([ $(((i + k) % 3)) -eq 0 ] && echo true || echo false)"
        colors+=",$([ $(((i * k) % 4)) -eq 1 ] && echo true || echo false)"
    done
    printf '{"isCarUnlocked":%s,"rimIndex":%d,"colorIndex":%d,"isEngineUpgraded":%s,"isBrakeUpgraded":false,"isHandlingUpgraded":%s,"rims":[%s],"colors":[%s]}' \
        "$([ $((i % 2)) -eq 0 ] && echo true || echo false)" $((i % 8)) $(((i * 3) % 8)) \
        "$([ $((i % 3)) -eq 0 ] && echo true || echo false)" "$([ $((i % 5)) -eq 0 ] && echo true || echo false)" "$rims" "$colors"
}

# trial INDEX: prints nothing on success, one line on failure.
trial() {
    local index=$1
    RANDOM=$((seed + index))
    local dir="$work/trial-$index" coins=$((RANDOM * 7 + 13)) car=$((RANDOM % 17))
    mkdir -p "$dir"
    local data
    data=$(cd "$dir" && pwd)/data
    local prefix=()
    [ $((index % 2)) -eq 1 ] && prefix=(--key-prefix "$data")
    mkdir -p "$dir/expect"
    player_json "$coins" "$car" > "$dir/expect/Z2FtZSBkYXRh"
    for ((i = 0; i < 17; ++i)); do car_json "$i" > "$dir/expect/Y2Fy$i"; done
    local id
    for id in $(ls "$dir/expect"); do
        "$savetool" write --data-dir "$data" "$id" "${prefix[@]}" < "$dir/expect/$id" 2>> "$dir/log" ||
            { echo "trial $index: seeding $id failed: $(tail -1 "$dir/log")"; return; }
    done
    # The store opens and the older records are carried over in the first 0.2 s; the bursts
    # follow without a pause. Kill anywhere from 0.05 s to 2.05 s.
    local delay ms=$((50 + (RANDOM * 32768 + RANDOM) % 2000))
    delay=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
    "$game" --headless --seed "$index" --data-dir "$data" --script "$work/burst.txt" > /dev/null 2>> "$dir/log" &
    local pid=$!
    sleep "$delay"
    if kill -KILL "$pid" 2> /dev/null; then
        echo killed >> "$work/kills"
    else
        echo "trial $index: the game had ended before the kill at $delay s: $(tail -1 "$dir/log")"
    fi
    wait "$pid" 2> /dev/null

    check_records "$index" "$dir" "$data" "after the kill at $delay s" || return
    if ! "$game" --headless --data-dir "$data" --frames 3 > /dev/null 2> "$dir/restart"; then
        echo "trial $index: the game did not start again: $(head -1 "$dir/restart")"
        return
    fi
    if grep -qE "damaged|cannot be read|not written|cannot be written" "$dir/restart"; then
        echo "trial $index: the restart found damage: $(grep -m1 -E "damaged|cannot be read|not written|cannot be written" "$dir/restart")"
        return
    fi
    check_records "$index" "$dir" "$data" "after the restart" || return
    rm -rf "$dir"
}

check_records() { # index dir data when
    local index=$1 dir=$2 data=$3 when=$4 listed id
    listed=$("$savetool" list --data-dir "$data" 2>&1) || { echo "trial $index: $when the store cannot be listed: $listed"; return 1; }
    if [ "$listed" != "$(ls "$dir/expect" | LC_ALL=C sort)" ]; then
        echo "trial $index: $when the store lists [$(echo $listed)]"
        return 1
    fi
    for id in $listed; do
        if [ "$("$savetool" read --data-dir "$data" "$id" 2>&1)" != "$(cat "$dir/expect/$id")" ]; then
            echo "trial $index: $when record $id reads $("$savetool" read --data-dir "$data" "$id" 2>&1)"
            return 1
        fi
    done
}

failures="$work/failures"
: > "$failures"
: > "$work/kills"
running=0
for ((t = 0; t < trials; ++t)); do
    trial "$t" >> "$failures" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait
lost=$(grep -c . "$failures")
cat "$failures"
echo "crash trials: $trials trials (seed $seed), $(grep -c . "$work/kills") killed while saving," \
    "$((trials - lost)) kept every record, $lost failed"
[ "$lost" -eq 0 ]
