#!/usr/bin/env bash
# A whole game through the driver, in two runs on one data folder: a deal, moves, an undo
# and the same move again, a hint and the idle hint, a quit that saves, a resume, the rest
# of the moves and the automatic finish to a win. Every dump must match the recorded ones,
# so that a change of the code's shape cannot change what the player sees. After a change
# that is meant to alter the play, record them again:
#   tests/e2e/whole_game.sh build/quenlow --record
set -uo pipefail
GAME="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
# The game runs offline (its cloud a closed port), so that no daily bonus covers the table.
mkdir -p "$OUT/d"
echo '{"databaseUrl": "http://127.0.0.1:9"}' >"$OUT/d/settings.json"
"$GAME" --headless --data-dir "$OUT/d" --script "$HERE/data/whole_game_part1.txt" >"$OUT/dumps.json" 2>"$OUT/err1" ||
    { echo "the first run failed:"; cat "$OUT/err1"; exit 1; }
"$GAME" --headless --data-dir "$OUT/d" --script "$HERE/data/whole_game_part2.txt" >>"$OUT/dumps.json" 2>"$OUT/err2" ||
    { echo "the resumed run failed:"; cat "$OUT/err2"; exit 1; }
# What the game learns from the network (today's date, whether an answer has come yet, the
# shop's downloads in progress) depends on the day and on real time, not on the play.
python3 - "$OUT/dumps.json" <<'PY' || { echo "the dumps are not JSON"; exit 1; }
import json, sys
path = sys.argv[1]
text, decoder, at, dumps = open(path).read(), json.JSONDecoder(), 0, []
while True:
    while at < len(text) and text[at].isspace():
        at += 1
    if at >= len(text):
        break
    dump, at = decoder.raw_decode(text, at)
    for volatile in ("internetDate", "online", "shop"):
        dump.pop(volatile, None)
    dumps.append(json.dumps(dump, indent=2))
open(path, "w").write("\n".join(dumps) + "\n")
PY
if [ "${2:-}" = "--record" ]; then
    cp "$OUT/dumps.json" "$HERE/data/whole_game_dumps.json"
    echo "recorded"
    exit 0
fi
# Members that later features add to the dump are not part of the recorded game, and the
# online ones (the date, the id) differ from run to run: only what was recorded compares.
python3 - "$HERE/data/whole_game_dumps.json" "$OUT/dumps.json" >"$OUT/diff" <<'PY' ||
import json, sys
VOLATILE = {"internetDate", "playerId", "online", "connection"}
def dumps(path):
    text, out, depth, chunk = open(path).read(), [], 0, ""
    for line in text.splitlines(True):
        chunk += line
        depth += line.count("{") - line.count("}")
        if depth == 0 and chunk.strip():
            out.append(json.loads(chunk)); chunk = ""
    return out
recorded, played = dumps(sys.argv[1]), dumps(sys.argv[2])
if len(recorded) != len(played):
    print(f"{len(played)} dumps instead of {len(recorded)}"); sys.exit(1)
for i, (a, b) in enumerate(zip(recorded, played)):
    for key in a:
        if key in VOLATILE: continue
        if a[key] != b.get(key):
            print(f"dump {i + 1}: {key} differs:\n  recorded {json.dumps(a[key])[:400]}\n  played   {json.dumps(b.get(key))[:400]}")
            sys.exit(1)
PY
    { echo "the whole game differs from the recorded one:"; head -60 "$OUT/diff"; exit 1; }
grep -q '"state": "Win"' "$OUT/dumps.json" || { echo "the game was not won"; exit 1; }
echo "whole game: the same as recorded, won after a resume"
