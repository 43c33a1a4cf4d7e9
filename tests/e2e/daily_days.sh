#!/usr/bin/env bash
# The daily features in the real game with its own cloud, in two runs on one data folder:
# the first start of a day offers the bonus, which pays once; today's challenge is won and
# the calendar shows its crown and the counts; a day of last month is won and shows its
# mark; the next start that day offers no bonus, and the cloud's next day offers the
# second step.
set -uo pipefail
GAME="$1"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "$1"; exit 1; }
TODAY=$(date +%F)
LAST_MONTH=$(date -d "$(date +%Y-%m-15) -1 month" +%F)
TOMORROW=$(date -d tomorrow +%F)

# Draw one: its winnable deals at complexity 0 are always won, while about 3 % of the draw-three
# ones are not (the stock is mixed after the deal is built), which autoplay cannot win.
cat >"$OUT/first.txt" <<SCRIPT
wait 4.5
online wait
dump $OUT/start.json
bonus
online wait
dump $OUT/claimed.json
option draw3 off
daily $TODAY 0
wait 3
autoplay
wait 30
online wait
press FinishCloseButton
daily $LAST_MONTH 0
wait 3
autoplay
wait 30
online wait
press FinishCloseButton
press MenuButton
press MenuDailyButton
online wait
dump $OUT/calendar.json
press DailyPrevMonthButton
online wait
dump $OUT/last_month.json
quit
SCRIPT
"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/first.txt" >/dev/null 2>"$OUT/err1" ||
    fail "the first run failed: $(grep '^line' "$OUT/err1")"

cat >"$OUT/second.txt" <<SCRIPT
wait 4.5
online wait
dump $OUT/again.json
clouddate $TOMORROW
dump $OUT/tomorrow.json
bonus
dump $OUT/second_day.json
quit
SCRIPT
"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/second.txt" >/dev/null 2>"$OUT/err2" ||
    fail "the second run failed: $(grep '^line' "$OUT/err2")"

python3 - "$OUT" "$TODAY" "$LAST_MONTH" <<'CHECK' || exit 1
import json, sys
out, today, last = sys.argv[1], sys.argv[2], sys.argv[3]
load = lambda name: json.load(open(f"{out}/{name}.json"))
problems = []
def expect(what, got, wanted):
    if got != wanted: problems.append(f"{what}: {got!r}, not {wanted!r}")
start, claimed = load("start"), load("claimed")
expect("the first start opens", start["menu"], "DailyBonus")
expect("a new player's step", start["bonus"]["nextStep"], "Day1")
expect("the boxes", start["bonus"]["boxes"][:2], ["next", "closed"])
expect("the bonus pays", claimed["coins"] - start["coins"], 50)
expect("the bonus leaves for the table", claimed["menu"], "Game")
expect("the claim is stored", claimed["bonus"]["claim"], {"date": today, "step": 0, "confirmed": True})
cal = load("calendar")["daily"]
day = str(int(today[8:]))
expect("the calendar's month", cal["month"], today[:7])
expect("today's mark", cal["marks"].get(day), "Crown")
expect("crowns this month", cal["crownsMonth"], 1)
expect("crowns of all time", cal["crownsAllTime"], 1)
expect("today solved", cal["isSolvedText"], "Solved")
prev = load("last_month")["daily"]
expect("last month", prev["month"], last[:7])
expect("last month's mark", prev["marks"], {str(int(last[8:])): "Win"})
expect("no crown for a late win", prev["crownsAllTime"], 1)
again, tomorrow, second = load("again"), load("tomorrow"), load("second_day")
expect("the same day's start", again["menu"], "Game")
expect("no second bonus", again["bonus"]["offered"], False)
expect("the next day", tomorrow["menu"], "DailyBonus")
expect("the next day's step", tomorrow["bonus"]["nextStep"], "Day2")
expect("the second day pays", second["coins"] - tomorrow["coins"], 100)
if problems:
    print("\n".join(problems)); sys.exit(1)
CHECK
echo "daily days: a bonus a day, today's crown, last month's mark"
