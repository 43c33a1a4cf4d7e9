#!/usr/bin/env bash
# The driver's error path: a clear message with the line number and a failing exit status.
set -uo pipefail
GAME="$1"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "$1"; exit 1; }

printf 'frames 1\nfly away\n' >"$OUT/unknown.txt"
"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/unknown.txt" 2>"$OUT/err" && fail "an unknown command must fail the run"
grep -q '^line 2: unknown command "fly"' "$OUT/err" || fail "expected 'line 2: unknown command', got: $(cat "$OUT/err")"

printf 'wait soon\n' >"$OUT/malformed.txt"
"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/malformed.txt" 2>"$OUT/err" && fail "a malformed command must fail the run"
grep -q '^line 1: SECONDS must be a number' "$OUT/err" || fail "expected the malformed line, got: $(cat "$OUT/err")"

"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/missing.txt" 2>"$OUT/err" && fail "a missing script must fail"
grep -q 'cannot open script' "$OUT/err" || fail "expected a clear error for a missing script"

printf 'deal random 0\nwait 2\ndump %s\nquit\n' "$OUT/d.json" >"$OUT/ok.txt"
"$GAME" --headless --data-dir "$OUT/d" --script "$OUT/ok.txt" 2>/dev/null || fail "a good script must pass"
grep -q '"card": "QD"' "$OUT/d.json" || fail "deal random 0 starts with the Queen of Diamonds"
echo "driver errors: clear and failing"
