#!/usr/bin/env bash
# Resident memory of the game in a window with a dealt table, and with the shop's grid of
# background previews on show over it, measured from outside with /usr/bin/time -v under a
# virtual display. Each is run three times on a copy of one data folder that already holds
# the downloads, so that both measure showing, not fetching.
#   tools/bench/shop_memory.sh build/quenlow [--software]
set -euo pipefail
GAME="$1"
MODE="${2:-}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf 'wait 4\nonline wait\nquit\n' >"$WORK/prepare.txt"
"$GAME" --headless --data-dir "$WORK/base" --script "$WORK/prepare.txt" 2>/dev/null
printf 'wait 4\nonline wait\ndeal random 3\nwait 2\nlive 2\nquit\n' >"$WORK/table.txt"
printf 'wait 4\nonline wait\ndeal random 3\nwait 2\nshop backgrounds\nwait 1\nlive 2\nquit\n' >"$WORK/shop.txt"
for what in table shop; do
    for run in 1 2 3; do
        rm -rf "$WORK/data" && cp -r "$WORK/base" "$WORK/data"
        xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -v "$GAME" $MODE --data-dir "$WORK/data" \
            --window 540x960 --script "$WORK/$what.txt" >/dev/null 2>"$WORK/time.txt"
        echo "$what run $run: $(awk '/Maximum resident/ {printf "%.1f MiB", $6 / 1024}' "$WORK/time.txt")"
    done
done
