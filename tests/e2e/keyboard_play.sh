#!/usr/bin/env bash
# Plays a few moves in the real window with the keyboard alone, under a virtual display:
# Space draws, the arrows carry the focus to a card, Enter picks it up and puts it down on
# another column, H asks for a hint, Ctrl+Z takes the move back and the focus plays it
# again; then checks what the game says.
set -euo pipefail
GAME="$1"
OUT=$(mktemp -d)
echo "work folder: $OUT" >&2
trap 'kill $XVFB_PID 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$OUT"' EXIT

source "$(dirname "$0")/xvfb.sh"
start_display "$OUT"

# A fresh installation is offered the daily bonus at once: it is claimed first, so that
# the table lies uncovered.
cat >"$OUT/play.txt" <<SCRIPT
wait 4.5
online wait
bonus
option draw3 off
deal random 0
wait 2
live 14
dump $OUT/after.json
screenshot $OUT/end.png
quit
SCRIPT
SDL_AUDIODRIVER=dummy "$GAME" --software --data-dir "$OUT/data" --script "$OUT/play.txt" >"$OUT/log" 2>&1 &
GAME_PID=$!

WINDOW=$(xdotool search --sync --name "Quenlow Solitaire" | head -1)
for _ in $(seq 1200); do grep -q "live: the window takes input" "$OUT/log" && break; sleep 0.1; done
sleep 0.3
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
keys() { xdotool key --delay 120 "$@"; sleep 0.5; }
keys space                                  # the stock draws the Eight of Clubs
keys Down Down Left Left Left Left Left Left  # the focus shows on the stock, then goes to the first column
keys Return                                 # the Six of Diamonds in hand
keys Right Right Right Right Right Return   # put down on the Seven of Clubs
keys h                                      # a hint
keys ctrl+z                                 # the move taken back
keys Left Left Left Left Left Return Right Right Right Right Right Return   # and played again
wait $GAME_PID

python3 - "$OUT/after.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
piles = d["piles"]
tableau = piles["tableau"]
problems = []
if tableau[0]: problems.append("the first column should be empty: %s" % [c["card"] for c in tableau[0]])
if tableau[5][-1]["card"] != "6D": problems.append("6D should top the sixth column, not %s" % tableau[5][-1]["card"])
if [c["card"] for c in piles["waste"]] != ["8C"] or len(piles["stock"]) != 23:
    problems.append("Space should have drawn the Eight of Clubs: waste %s" % [c["card"] for c in piles["waste"]])
if d["steps"] != 4: problems.append("a draw, a move, an undo and the move again are four moves, not %d" % d["steps"])
if problems:
    print("\n".join(problems)); sys.exit(1)
print("keyboard play: draw, focus move, undo and move again went as a player expects")
CHECK
