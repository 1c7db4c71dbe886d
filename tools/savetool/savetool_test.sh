#!/usr/bin/env bash
# Runs the built savetool through every command and every kind of bad input.
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
    if [[ "$2" != "$3" ]]; then
        echo "FAIL $1: expected [$2] got [$3]"
        failures=$((failures + 1))
    fi
}
status() { "$@" >/dev/null 2>"$work/err"; echo $?; }

player='{"ownedCarIndex":0,"playerCoin":1500000,"unlockedCheckpoint":1,"unlockedCareer":1,"isRemovedAds":false,"is3x":false}'

stored=$(printf '%s' "$player" | "$tool" encode)
check "encode then decode" "$player" "$(printf '%s\n' "$stored" | "$tool" decode)"
check "two encodings differ" "1" "$([[ "$stored" != "$(printf '%s' "$player" | "$tool" encode)" ]] && echo 1)"
check "pretty input is stored compact" '{"a":[true,false],"b":2}' \
    "$(printf '{ "a": [true, false],\n  "b": 2 }\n' | "$tool" encode --password p | "$tool" decode --password p)"
check "wrong password" 2 "$(printf '%s' "$stored" | status "$tool" decode --password nope)"
check "one line on stderr" 1 "$(wc -l < "$work/err")"
check "undecodable text" 2 "$(echo 'not a record' | status "$tool" decode)"
check "encode of non-JSON" 2 "$(echo '{"a":' | status "$tool" encode)"
check "unknown command" 2 "$(status "$tool" frobnicate)"
check "missing data dir option" 2 "$(status "$tool" list)"

dir="$work/data"
printf '%s' "$player" | "$tool" write --data-dir "$dir" Z2FtZSBkYXRh
check "write exits 0" 0 $?
echo '{"isCarUnlocked":true}' | "$tool" write --data-dir "$dir" Y2Fy10
check "list" "$(printf 'Y2Fy10\nZ2FtZSBkYXRh')" "$("$tool" list --data-dir "$dir")"
check "read" "$player" "$("$tool" read --data-dir "$dir" Z2FtZSBkYXRh)"
check "read through a relative path" '{"isCarUnlocked":true}' "$(cd "$work" && "$tool" read --data-dir data Y2Fy10)"
check "missing record" 2 "$(status "$tool" read --data-dir "$dir" Y2Fy3)"
check "read under another password" 2 "$(status "$tool" read --data-dir "$dir" Y2Fy10 --password x)"
check "missing store" 2 "$(status "$tool" list --data-dir "$work/none")"
check "missing store is not created" "" "$(ls "$work" | grep none)"
mkdir -p "$work/bad" && head -c 4096 /dev/urandom > "$work/bad/settings.db"
check "unreadable store" 2 "$(status "$tool" read --data-dir "$work/bad" Z2FtZSBkYXRh)"
check "unreadable store is left in place" 4096 "$(stat -c %s "$work/bad/settings.db")"
check "write to an unreadable store" 2 "$(echo '{}' | status "$tool" write --data-dir "$work/bad" Y2Fy0)"

# Bad input that once crashed or passed as success.
check "deep nesting is refused, not a crash" 2 "$(python3 -c "print('['*100000+']'*100000)" | status "$tool" encode)"
check "deep nesting says where" 1 "$(grep -c 'nested deeper than 64 levels' "$work/err")"
check "a number no double holds" 2 "$(echo '{"a":1e999}' | status "$tool" encode)"
check "a write that cannot reach the disk fails" 1 "$(echo '{}' | status "$tool" write --data-dir /proc Y2Fy0)"
check "and says so in one line" 1 "$(wc -l < "$work/err")"

# Records of an older version, keyed by the folder's path: read from there, carried over by a write.
old="$work/old"
printf '%s' "$player" | "$tool" write --data-dir "$old" Z2FtZSBkYXRh --key-prefix "$old"
check "older records are listed" "Z2FtZSBkYXRh" "$("$tool" list --data-dir "$old")"
check "older records are read" "$player" "$("$tool" read --data-dir "$old" Z2FtZSBkYXRh)"
echo '{"isCarUnlocked":true}' | "$tool" write --data-dir "$old" Y2Fy0
check "a write carries them over" "$(printf 'Y2Fy0\nZ2FtZSBkYXRh')" "$("$tool" list --data-dir "$old")"
check "nothing is left under the old prefix" "" "$("$tool" list --data-dir "$old" --key-prefix "$old")"

exit $((failures > 0))
