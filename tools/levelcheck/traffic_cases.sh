#!/bin/bash
# Levels of other seeds where the autopilot and the traffic once met in a way the seed-1 run
# never shows: a junction stand-off, a car driven into, a light turning red on a car stopped
# over its line. Each must still end in success with no two traffic cars in each other.
#   traffic_cases.sh LEVELCHECK DATA_FOLDER
set -u
tool="$1"
data="$2"
fail=0
while read -r seed level why; do
    out=$("$tool" --seed "$seed" --mode career --level "$level" --data-dir "$data" 2>&1)
    if [ $? -ne 0 ]; then
        echo "seed $seed career $level ($why): $(echo "$out" | tail -2 | tr '\n' ' ')"
        fail=1
    fi
done <<'CASES'
3 49 a traffic car stopped in a junction for the player's nose while the autopilot waited for it
4 23 turning right, the autopilot pulled out in front of a car coming down the street
6 33 turning left, it gave way to oncoming traffic with its tail over the line, then red
7 17 a traffic car stood in a junction beside the autopilot's turn, and a corner of the autopilot met it
8 50 an amber judged at the approach speed, then a turn that slowed the car, then red
9 29 stopped inside a junction to give way, tail over the line, when the light turned red
CASES
exit $fail
