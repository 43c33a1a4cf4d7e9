#!/usr/bin/env bash
# The shop through the real program and the cloud it serves itself from the store the build
# drew: buy a background and a card back with coins, quit, start again and find them
# applied; then again with the connection cut, where they still apply and a background
# whose picture is not on the device asks for the Internet.
set -uo pipefail
GAME="$1"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "$1"; exit 1; }
field() { python3 -c "import json,sys; d=json.load(open('$1')); print(json.dumps(eval('d' + sys.argv[1])))" "$2"; }

mkdir -p "$OUT/data"
printf '2000\n' >"$OUT/data/vardune.txt"
cat >"$OUT/buy.txt" <<SCRIPT
wait 4
online wait
deal random 5
wait 2
shop backgrounds
choose 7
online wait
done
online wait
shop backs
choose 4
done
online wait
dump $OUT/bought.json
quit
SCRIPT
"$GAME" --headless --data-dir "$OUT/data" --script "$OUT/buy.txt" 2>"$OUT/err1" || fail "the buying run failed: $(tail -3 "$OUT/err1")"
[ "$(field "$OUT/bought.json" "['shop']['appliedBackground']")" = 7 ] || fail "background 7 is not applied"
[ "$(field "$OUT/bought.json" "['shop']['appliedBack']")" = 4 ] || fail "back 4 is not applied"
[ "$(field "$OUT/bought.json" "['shop']['purchasesInCloud']")" = true ] || fail "the cloud has not confirmed the purchases"
PAID=$(field "$OUT/bought.json" "['coins']")
[ "$PAID" -lt 2000 ] || fail "nothing was paid"
[ -f "$OUT/data/Backgrounds/Background_8.png" ] || fail "the bought background was not downloaded"

printf 'wait 4\nonline wait\nwait 1\ndump %s\nquit\n' "$OUT/again.json" >"$OUT/again.txt"
"$GAME" --headless --data-dir "$OUT/data" --script "$OUT/again.txt" 2>"$OUT/err2" || fail "the second run failed"
[ "$(field "$OUT/again.json" "['shop']['appliedBackground']")" = 7 ] || fail "the background is not applied at start"
[ "$(field "$OUT/again.json" "['shop']['appliedBack']")" = 4 ] || fail "the back is not applied at start"
[ "$(field "$OUT/again.json" "['coins']")" = "$PAID" ] || fail "the coins changed between runs"

printf 'online off\nwait 4\nonline wait\nwait 1\nshop backgrounds\nchoose 11\ndump %s\nquit\n' "$OUT/off.json" >"$OUT/off.txt"
"$GAME" --headless --data-dir "$OUT/data" --script "$OUT/off.txt" 2>"$OUT/err3" || fail "the offline run failed"
[ "$(field "$OUT/off.json" "['shop']['appliedBackground']")" = 7 ] || fail "offline, the owned background is not applied"
[ "$(field "$OUT/off.json" "['popups'][0]['text']")" = '"Please, connect to the Internet..."' ] ||
    fail "offline, a background not on the device must ask for the Internet"
echo "shop: bought, kept across runs, applied offline"
