#!/usr/bin/env bash
# A window destroyed from outside (another program closing it, the display server going
# away) is a quit: the game in progress is saved and comes back at the next start. Without
# the guard Xlib ended the process on the spot, without a save.
set -euo pipefail
GAME="$1"
OUT=$(mktemp -d)
echo "work folder: $OUT" >&2
trap 'kill $XVFB_PID 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$OUT"' EXIT

cat >"$OUT/play.txt" <<SCRIPT
wait 4.5
option draw3 off
deal random 3
wait 2
stock
live 30
quit
SCRIPT
printf 'wait 4.5\ndump %s\n' "$OUT/resumed.json" >"$OUT/resume.txt"

# windowclose destroys the window (the server then refuses every request about it);
# windowkill ends the game's connection to the server.
for how in windowclose windowkill; do
  exec 3>"$OUT/display-$how"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$OUT/display-$how" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$OUT/display-$how")"
  # Offline (the cloud a closed port): no daily bonus covers the table of a fresh folder.
  mkdir -p "$OUT/$how"
  echo '{"databaseUrl": "http://127.0.0.1:9"}' >"$OUT/$how/settings.json"
  SDL_AUDIODRIVER=dummy "$GAME" --software --data-dir "$OUT/$how" --script "$OUT/play.txt" >"$OUT/$how.log" 2>&1 &
  GAME_PID=$!
  WINDOW=$(xdotool search --sync --name "Quenlow Solitaire" | head -1)
  for _ in $(seq 1200); do grep -q "live: the window takes input" "$OUT/$how.log" && break; sleep 0.1; done
  xdotool "$how" "$WINDOW"
  status=0
  wait $GAME_PID || status=$?
  kill $XVFB_PID 2>/dev/null || true
  wait $XVFB_PID 2>/dev/null || true
  if [ "$status" != 0 ]; then
    echo "$how: the game ended with status $status:"; tail -8 "$OUT/$how.log"; exit 1
  fi
  grep -A2 "the game quits" "$OUT/$how.log" | grep -q "Save End" ||
    { echo "$how: the game was not saved on its way out:"; tail -8 "$OUT/$how.log"; exit 1; }
  "$GAME" --headless --data-dir "$OUT/$how" --script "$OUT/resume.txt" 2>"$OUT/$how-resume.log"
  python3 - "$OUT/resumed.json" "$how" <<'CHECK'
import json, sys
d = json.load(open(sys.argv[1]))
if d["state"] != "Game" or d["steps"] != 1 or len(d["piles"]["waste"]) != 1:
    sys.exit("%s: the resumed game is %s after %d moves, not the game with its one draw" % (sys.argv[2], d["state"], d["steps"]))
CHECK
  echo "$how: saved on the way out and resumed"
done
