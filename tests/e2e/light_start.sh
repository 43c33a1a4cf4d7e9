#!/usr/bin/env bash
# What a start costs shows in what the process maps: the video libraries (FFmpeg and the
# hundred libraries behind it) wait for the tutorial, and are not loaded with the game.
set -euo pipefail
GAME="$1"
OUT=$(mktemp -d)
GAME_PID=""
trap '[ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null; rm -rf "$OUT"' EXIT
fail() { echo "$1"; exit 1; }

mkfifo "$OUT/script"
"$GAME" --headless --data-dir "$OUT/data" --script "$OUT/script" >"$OUT/log" 2>&1 &
GAME_PID=$!
exec 4>"$OUT/script"
# The splash, the resume behind it, a deal and a few moves' worth of frames.
printf 'wait 4.5\ndeal random 0\nwait 2\ndump %s\n' "$OUT/table.json" >&4
for _ in $(seq 300); do [ -s "$OUT/table.json" ] && break; sleep 0.05; done
[ -s "$OUT/table.json" ] || fail "the game did not reach the table: $(cat "$OUT/log")"
if grep -E 'libav(codec|format|util)|libsw(scale|resample)' "/proc/$GAME_PID/maps" >/dev/null; then
  fail "FFmpeg was loaded with the game: $(grep -oE '[^/]*libav[a-z]*\.so[.0-9]*' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' ')"
fi
printf 'quit\n' >&4
exec 4>&-
wait "$GAME_PID" || fail "the game did not quit cleanly: $(cat "$OUT/log")"
GAME_PID=""
echo "light start: no video library is loaded before a video plays"
