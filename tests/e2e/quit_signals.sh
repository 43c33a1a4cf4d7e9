#!/usr/bin/env bash
# Quitting by a signal saves the game: SIGTERM, SIGINT and SIGHUP are a quit in every mode
# (the game in progress saved, then status 0), and so is the end of a headless script.
set -uo pipefail
GAME="$1"
OUT=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$OUT"' EXIT
XVFB_PID=
fail() { echo "$1"; exit 1; }
export SDL_AUDIODRIVER=dummy
# Each data folder plays offline (its cloud a closed port): no daily bonus covers the table.
offline() { mkdir -p "$1" && echo '{"databaseUrl": "http://127.0.0.1:9"}' >"$1/settings.json"; }

# The table a script deals and plays, and the state the game stands in when the dump ends.
PLAY='wait 4.2
deal random 1
wait 2
stock
wait 1
dump
'
# Reads the game's output up to the end of its dump (the line "}") into $2: the game has
# then done everything before it.
await_dump() {
  : >"$2"
  while IFS= read -r l <&"$1"; do
    printf '%s\n' "$l" >>"$2"
    [ "$l" = "}" ] && return 0
  done
  return 1
}

# The saved game is the table of the dump: the same waste and stock, every card.
saved_whole() {
  [ -f "$1/LastGameData" ] || fail "$3: no saved game in $1"
  python3 - "$1" "$2" <<'CHECK' || fail "$3: the saved game is not the table that was played"
import json, sys
folder, dump = sys.argv[1], json.load(open(sys.argv[2]))
ids = lambda pile: [card["idInDeck"] for card in pile]
for name, pile in (("OpenedStack", "waste"), ("ClosedStack", "stock")):
    assert json.load(open(f"{folder}/{name}.json"))["cardsIds"] == ids(dump["piles"][pile]), name
for column in range(7):
    assert json.load(open(f"{folder}/CardsStack{column}.json"))["cardsIds"] == ids(dump["piles"]["tableau"][column])
CHECK
}

# Headless, the script on a pipe that stays open: the signal comes while the game waits for
# its next line, or during a long wait.
for sig in TERM INT HUP; do
  for tail in "" "wait 600"; do
    data="$OUT/headless-$sig-${tail:+long}"
    offline "$data"
    coproc PLAYER { exec "$GAME" --headless --data-dir "$data" --script - 2>"$data.err"; }
    pid=$PLAYER_PID
    printf '%s%s\n' "$PLAY" "$tail" >&"${PLAYER[1]}"
    await_dump "${PLAYER[0]}" "$data.json" || fail "headless $sig: no dump"
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || fail "headless SIG$sig ${tail:+during a wait }ended with status $status: $(cat "$data.err")"
    saved_whole "$data" "$data.json" "headless SIG$sig"
  done
done

# The end of a headless script without quit is a quit.
printf '%s' "$PLAY" >"$OUT/noquit.txt"
offline "$OUT/noquit"
"$GAME" --headless --data-dir "$OUT/noquit" --script "$OUT/noquit.txt" >"$OUT/noquit.json" 2>/dev/null ||
  fail "a script without quit failed"
saved_whole "$OUT/noquit" "$OUT/noquit.json" "a script without quit"

# With a window, on a virtual display: the script plays, then the window runs on its own.
source "$(dirname "$0")/xvfb.sh"
start_display "$OUT"
printf '%s' "$PLAY" >"$OUT/window.txt"
for sig in TERM HUP INT; do
  data="$OUT/window-$sig"
  offline "$data"
  coproc WINDOWED { exec "$GAME" --software --data-dir "$data" --script "$OUT/window.txt" 2>"$data.err"; }
  pid=$WINDOWED_PID
  await_dump "${WINDOWED[0]}" "$data.json" || fail "window $sig: no dump"
  kill -"$sig" "$pid"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "the window's SIG$sig ended with status $status: $(cat "$data.err")"
  saved_whole "$data" "$data.json" "window SIG$sig"
done
echo "quit signals: every one saves and ends with status 0"
