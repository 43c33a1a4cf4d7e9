#!/usr/bin/env bash
# What the game costs a player, measured from outside as a player's own tools would: the
# game under a virtual display, with a saved game on the table and its default options.
#
#   tools/bench/frugal_bench.sh [--runs N] [--map-runs M] [--probe PATH] GAME...
#
# Each GAME is a command line in one word, e.g. build/quenlow or "build/quenlow --software";
# several are measured round by round in one run, so that they share the machine's moods.
# For each it prints the median (and range) over the runs of:
#   map      exec -> the window mapped (the X server's MapNotify, seen by window_probe)
#   rss      resident memory with the table shown (VmRSS of /proc/PID/status)
#   drag     CPU for one drag: 200 pointer moves 10 ms apart (xdotool), the card landing
#   idle+b   CPU over the 20 idle seconds after that move: the clock runs, the hint blinks
#   idle     CPU over the next 20 idle seconds: the clock alone
# CPU is read from /proc/PID/stat (10 ms ticks) and, to the nanosecond, from the process's
# CPU clock; the table shows the fine figure, the ticks follow in brackets.
# The window's start is measured M more times on its own (start, map, kill), as it is quick.
set -euo pipefail

RUNS=3
MAP_RUNS=10
PROBE=""
GAMES=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS="$2"; shift 2 ;;
    --map-runs) MAP_RUNS="$2"; shift 2 ;;
    --probe) PROBE="$2"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) GAMES+=("$1"); shift ;;
  esac
done
[ ${#GAMES[@]} -gt 0 ] || { echo "usage: $0 [--runs N] [--map-runs M] [--probe PATH] GAME..." >&2; exit 2; }
if [ -z "$PROBE" ]; then
  read -r first _ <<<"${GAMES[0]}"
  PROBE="$(dirname "$first")/tools/bench/window_probe"
fi
[ -x "$PROBE" ] || { echo "no window_probe at $PROBE (build it, or give --probe)" >&2; exit 2; }

OUT=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
PROBE_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${KEEP:-}" ] && echo "work folder kept: $OUT" >&2 || rm -rf "$OUT"
}
trap cleanup EXIT

exec 3>"$OUT/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$OUT/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$OUT/display")"
# A player's machine has a sound device, and its cost (the mixer's thread, the clips made
# ready for it) belongs in the figures: without one, SDL's dummy device stands in for it.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The saved game: deal 0 with a few seconds played, left by quitting (which saves).
read -r -a maker <<<"${GAMES[0]}"
# The day's bonus is claimed first, so that its panel does not cover the table later.
printf 'wait 4.5\nonline wait\nbonus\ndeal random 0\nwait 3\nquit\n' >"$OUT/make.txt"
"${maker[0]}" --headless --data-dir "$OUT/saved" --script "$OUT/make.txt" >/dev/null 2>&1
[ -s "$OUT/saved/LastGameData" ] || ls "$OUT/saved" | grep -q . || { echo "no saved game was made" >&2; exit 1; }

ticks_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu_of() { "$PROBE" cpu "$1"; }
# Seconds between two CPU readings, as "fine [ticks]".
spent() { awk -v a="$1" -v b="$2" -v ta="$3" -v tb="$4" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "%.4f [%.2f]", b - a, (tb - ta) / hz }'; }

# Starts one game on a fresh copy of the saved game; sets GAME_PID and MAP_MS.
start_game() {
  local run="$1"; shift
  rm -rf "$run"; mkdir -p "$run"; cp -r "$OUT/saved" "$run/data"
  "$PROBE" map "$run/map" -- "$@" --data-dir "$run/data" >"$run/log" 2>&1 &
  PROBE_PID=$!
  for _ in $(seq 2000); do [ -s "$run/map" ] && break; sleep 0.01; done
  [ -s "$run/map" ] || { echo "no window from $* within 20 s: $(head -5 "$run/log")" >&2; exit 1; }
  read -r GAME_PID MAP_MS <"$run/map"
}
stop_game() {
  kill -9 "$GAME_PID" 2>/dev/null || true
  while kill -0 "$GAME_PID" 2>/dev/null; do sleep 0.02; done
  GAME_PID=""
  wait "$PROBE_PID" 2>/dev/null || true
}

# Table units to screen pixels in the 540x960 window, which shows the 1080x1920 table at half size.
at() { echo $((WX + 270 + $1 / 2)) $((WY + 480 - $2 / 2)); }

# One whole measurement of game number $1, run $2: appends a line to $OUT/results.$1.
measure() {
  local n="$1" r="$2" run="$OUT/run.$1.$2"
  read -r -a cmd <<<"${GAMES[$n]}"
  start_game "$run" "${cmd[@]}"
  local map="$MAP_MS"
  # The splash covers the table for four seconds, then the saved game comes back.
  sleep 6
  local rss
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$GAME_PID/status")
  # The window that stays: a game drawing with OpenGL on this display had a first one
  # replaced at start.
  local window
  window=$(xdotool search --onlyvisible --pid "$GAME_PID" --name "Quenlow Solitaire" | tail -1)
  [ -n "$window" ] || { echo "no window of ${GAMES[$n]} (see $run/log)" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/W/')"
  # The Six of Diamonds, alone on the first column, carried in 200 steps onto the Seven of Clubs
  # at the top of the sixth.
  local moves=() x0 y0 x1 y1
  read -r x0 y0 <<<"$(at -444 470)"
  read -r x1 y1 <<<"$(at 294 370)"
  for i in $(seq 1 200); do
    moves+=(mousemove $((x0 + (x1 - x0) * i / 200)) $((y0 + (y1 - y0) * i / 200)) sleep 0.01)
  done
  xdotool mousemove "$x0" "$y0"
  sleep 0.5
  local steps
  steps=$(grep -c "New step added" "$run/data/log.txt" || true)
  local c0 t0 c1 t1 c2 t2 c3 t3 c4 t4
  c0=$(cpu_of "$GAME_PID"); t0=$(ticks_of "$GAME_PID")
  xdotool mousedown 1 "${moves[@]}" mouseup 1
  sleep 0.5  # the card lands
  c1=$(cpu_of "$GAME_PID"); t1=$(ticks_of "$GAME_PID")
  # Ten idle seconds after the move the hint blinks, twice, for ten seconds.
  sleep 20
  c2=$(cpu_of "$GAME_PID"); t2=$(ticks_of "$GAME_PID")
  sleep 1
  c4=$(cpu_of "$GAME_PID"); t4=$(ticks_of "$GAME_PID")
  sleep 20
  c3=$(cpu_of "$GAME_PID"); t3=$(ticks_of "$GAME_PID")
  local moved="no"
  [ "$(grep -c "New step added" "$run/data/log.txt")" -gt "$steps" ] && moved="yes"
  stop_game
  printf '%s|%s|%s|%s|%s|%s\n' "$map" "$((rss / 1024))" "$(spent "$c0" "$c1" "$t0" "$t1")" \
    "$(spent "$c1" "$c2" "$t1" "$t2")" "$(spent "$c4" "$c3" "$t4" "$t3")" "$moved" >>"$OUT/results.$n"
}

measure_map() {
  local n="$1" run="$OUT/map.$1"
  read -r -a cmd <<<"${GAMES[$n]}"
  start_game "$run" "${cmd[@]}"
  echo "$MAP_MS" >>"$OUT/maps.$n"
  stop_game
}

for r in $(seq 1 "$RUNS"); do
  for n in "${!GAMES[@]}"; do
    echo "run $r/$RUNS: ${GAMES[$n]}" >&2
    measure "$n" "$r"
  done
done
for r in $(seq 1 "$MAP_RUNS"); do
  for n in "${!GAMES[@]}"; do measure_map "$n"; done
done

# Median and range of one column of a results file (fine figures only).
stats() {
  python3 - "$@" <<'PY'
import sys, statistics
values = [float(v) for v in sys.argv[1:]]
print("%s (%s..%s)" % tuple(("%.4g" % x) for x in (statistics.median(values), min(values), max(values))))
PY
}
column() { cut -d'|' -f"$2" "$1" | awk '{print $1}'; }
ticks() { cut -d'|' -f"$2" "$1" | sed 's/.*\[\(.*\)\]/\1/' | tr '\n' ' '; }

echo
echo "targets: map <= 55 ms, rss <= 50 MiB, drag <= 0.03 s, idle <= 0.01 s (<= 0.05 s with the blink)"
for n in "${!GAMES[@]}"; do
  f="$OUT/results.$n"
  echo
  echo "${GAMES[$n]}"
  # shellcheck disable=SC2046
  echo "  map (ms)           $(stats $(column "$f" 1; cat "$OUT/maps.$n"))"
  # shellcheck disable=SC2046
  echo "  rss (MiB)          $(stats $(column "$f" 2))"
  # shellcheck disable=SC2046
  echo "  drag (s CPU)       $(stats $(column "$f" 3))   ticks: $(ticks "$f" 3)"
  # shellcheck disable=SC2046
  echo "  idle+blink (s CPU) $(stats $(column "$f" 4))   ticks: $(ticks "$f" 4)"
  # shellcheck disable=SC2046
  echo "  idle (s CPU)       $(stats $(column "$f" 5))   ticks: $(ticks "$f" 5)"
  grep -q '|no$' "$f" && echo "  warning: in some runs the drag did not make a move (see KEEP=1)"
done
