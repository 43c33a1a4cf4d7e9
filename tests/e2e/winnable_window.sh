#!/usr/bin/env bash
# The line that says a deal is lost, in the real window under a virtual display: a Vegas
# game of draw one (seed 2, won as dealt) is drawn through to the end of its stock, which
# loses it; the line appears; a hand clicks "Undo to a winnable position" and the line goes.
set -euo pipefail
GAME="$1"
OUT=$(mktemp -d)
echo "work folder: $OUT" >&2
trap 'kill $XVFB_PID 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$OUT"' EXIT

source "$(dirname "$0")/xvfb.sh"
start_display "$OUT"

# A fresh installation is offered the daily bonus at once: it is claimed first, so that
# the table lies uncovered.
{
  echo "wait 4.5"
  echo "online wait"
  echo "bonus"
  echo "option draw3 off"
  echo "option vegas on"
  echo "deal random 2"
  echo "live 2"
  for _ in $(seq 24); do echo "stock"; done
  echo "live 2"
  echo "winnable wait"
  echo "dump $OUT/lost.json"
  echo "screenshot $OUT/lost.png"
  echo "live 8"
  echo "dump $OUT/undone.json"
  echo "screenshot $OUT/undone.png"
  echo "quit"
} >"$OUT/play.txt"
SDL_AUDIODRIVER=dummy "$GAME" --software --window 540x960 --data-dir "$OUT/data" --script "$OUT/play.txt" >"$OUT/log" 2>&1 &
GAME_PID=$!

WINDOW=$(xdotool search --sync --name "Quenlow Solitaire" | head -1)
# The hand comes in with the third stretch of live play, once the loss is on the table.
for _ in $(seq 1200); do [ "$(grep -c "live: the window takes input" "$OUT/log")" -ge 3 ] && break; sleep 0.1; done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
# Table units to window pixels: the 540x960 window shows the 1080x1920 table at half size.
at() { echo $((X + 270 + $1 / 2)) $((Y + 480 - $2 / 2)); }
xdotool mousemove $(at 0 0) click 1  # the focus, on the bare felt
sleep 0.3
xdotool mousemove $(at 130 -736) click 1  # "Undo to a winnable position", over the bottom bar
wait $GAME_PID

python3 - "$OUT/lost.json" "$OUT/undone.json" <<'CHECK'
import json, sys
lost, undone = (json.load(open(p)) for p in sys.argv[1:3])
line = lost["winnableLine"]
assert lost["winnable"] == "lost", lost["winnable"]
assert line["shown"] and line["undoShown"], line
assert line["text"] == "This deal can no longer be won", line["text"]
assert line["undoDepth"] == 12, line["undoDepth"]
assert undone["winnable"] == "won", undone["winnable"]
assert not undone["winnableLine"]["shown"], undone["winnableLine"]
assert len(undone["piles"]["stock"]) == 12, len(undone["piles"]["stock"])
assert undone["steps"] == 36, undone["steps"]
CHECK
grep -q "Undo to the last winnable position, 12 steps deep" "$OUT/log"
echo "the line appeared in the window, and the hand's undo took it away"
