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
# The play alone is recorded: the game runs offline (its cloud a closed port), so that no
# daily bonus covers the table and nothing depends on the day the test runs. Whether the
# network was believed up depends on when the refusal arrived, so that one member is left
# out of the comparison.
mkdir -p "$OUT/d"
echo '{"databaseUrl": "http://127.0.0.1:9"}' >"$OUT/d/settings.json"
"$GAME" --headless --data-dir "$OUT/d" --script "$HERE/data/whole_game_part1.txt" >"$OUT/dumps.json" 2>"$OUT/err1" ||
    { echo "the first run failed:"; cat "$OUT/err1"; exit 1; }
"$GAME" --headless --data-dir "$OUT/d" --script "$HERE/data/whole_game_part2.txt" >>"$OUT/dumps.json" 2>"$OUT/err2" ||
    { echo "the resumed run failed:"; cat "$OUT/err2"; exit 1; }
python3 - "$OUT/dumps.json" <<'STRIP'
import json, sys
text = open(sys.argv[1]).read()
decoder, at, dumps = json.JSONDecoder(), 0, []
while at < len(text):
    while at < len(text) and text[at].isspace():
        at += 1
    if at == len(text):
        break
    dump, at = decoder.raw_decode(text, at)
    dump.pop("online", None)
    dumps.append(json.dumps(dump, indent=2, ensure_ascii=False))
open(sys.argv[1], "w").write("\n".join(dumps) + "\n")
STRIP
if [ "${2:-}" = "--record" ]; then
    cp "$OUT/dumps.json" "$HERE/data/whole_game_dumps.json"
    echo "recorded"
    exit 0
fi
diff -u "$HERE/data/whole_game_dumps.json" "$OUT/dumps.json" >"$OUT/diff" ||
    { echo "the whole game differs from the recorded one:"; head -60 "$OUT/diff"; exit 1; }
grep -q '"state": "Win"' "$OUT/dumps.json" || { echo "the game was not won"; exit 1; }
echo "whole game: the same as recorded, won after a resume"
