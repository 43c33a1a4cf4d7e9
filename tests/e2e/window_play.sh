#!/usr/bin/env bash
# Plays a few moves in the real window with the mouse, under a virtual display: a drag
# onto a column, a draw from the stock, the undo button; then checks what the game says.
# The game chooses its renderer itself: on a virtual display, the software one.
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
deal random 0
wait 2
live 12
dump $OUT/after.json
screenshot $OUT/mid.png
quit
SCRIPT
SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$OUT/data" --script "$OUT/play.txt" >"$OUT/log" 2>&1 &
GAME_PID=$!

WINDOW=$(xdotool search --sync --name "Quenlow Solitaire" | head -1)
# The scripted part plays alone; the hand comes in once the window takes input.
for _ in $(seq 1200); do grep -q "live: the window takes input" "$OUT/log" && break; sleep 0.1; done
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Table units to window pixels: the 540x960 window shows the 1080x1920 table at half size.
at() { echo $((X + 270 + $1 / 2)) $((Y + 480 - $2 / 2)); }

# A first click on the bare felt gives the window the focus.
xdotool mousemove $(at 0 -400) click 1
sleep 0.3
# The Six of Diamonds (alone on the first column) dragged onto the Seven of Clubs. Once the
# pointer has moved past the drag threshold the card lies under it as it lay at the press,
# so the hand carries it from the first column's place to the sixth's.
xdotool mousemove $(at -444 470) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $(at $((-444 + 20 * step)) 470)
  sleep 0.05
done
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $(at $((-344 + 640 * step / 10)) $((470 - 100 * step / 10)))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.8
xdotool mousemove $(at 444 700) click 1   # the stock
sleep 0.8
xdotool mousemove $(at -125 -880) click 1  # the undo button
wait $GAME_PID
grep -q "Renderer: software (" "$OUT/log" || { echo "a virtual display is drawn in software: $(grep Renderer "$OUT/log")"; exit 1; }

python3 - "$OUT/after.json" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
piles = d["piles"]
tableau = piles["tableau"]
problems = []
if tableau[0]: problems.append("the first column should be empty: %s" % [c["card"] for c in tableau[0]])
if tableau[5][-1]["card"] != "6D": problems.append("6D should top the sixth column, not %s" % tableau[5][-1]["card"])
if len(piles["stock"]) != 24 or piles["waste"]: problems.append("the draw should be undone")
if d["steps"] != 3: problems.append("a drag, a draw and an undo are three moves, not %d" % d["steps"])
if problems:
    print("\n".join(problems)); sys.exit(1)
print("window play: drag, draw and undo went as a player expects")
CHECK
