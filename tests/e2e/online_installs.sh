#!/usr/bin/env bash
# Two installations of the real game against one local cloud run as its own program (as
# for several devices on one network): they get ids 0 and 1; the first one started again
# keeps its id without asking; and a game with no settings serves its own cloud.
set -uo pipefail
GAME="$1"
CLOUD="$2"
OUT=$(mktemp -d)
SERVER=""
cleanup() {
    [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
    rm -rf "$OUT"
}
trap cleanup EXIT
fail() { echo "$1"; exit 1; }

"$CLOUD" --port 0 --database "$OUT/cloud.sqlite" >"$OUT/cloud.out" 2>&1 &
SERVER=$!
for _ in $(seq 100); do grep -q "listening on" "$OUT/cloud.out" && break; sleep 0.05; done
URL=$(sed -n 's/^quenlow-cloud: listening on //p' "$OUT/cloud.out")
[ -n "$URL" ] || fail "quenlow-cloud did not start: $(cat "$OUT/cloud.out")"

run() {  # data folder, dump file
    mkdir -p "$1"
    printf '{"databaseUrl": "%s", "dateEndpoint": "%s/in.php", "probePage": "%s/probe"}\n' "$URL" "$URL" "$URL" >"$1/settings.json"
    printf 'online wait\ndump %s\nquit\n' "$2" >"$OUT/script.txt"
    "$GAME" --headless --data-dir "$1" --script "$OUT/script.txt" 2>"$OUT/err" || fail "the run in $1 failed: $(cat "$OUT/err")"
}
run "$OUT/a" "$OUT/a.json"
grep -q '"playerId": 0,' "$OUT/a.json" || fail "the first installation must get id 0: $(grep playerId "$OUT/a.json")"
run "$OUT/b" "$OUT/b.json"
grep -q '"playerId": 1,' "$OUT/b.json" || fail "the second installation must get id 1: $(grep playerId "$OUT/b.json")"
run "$OUT/a" "$OUT/a2.json"
grep -q '"playerId": 0,' "$OUT/a2.json" || fail "the first installation keeps id 0"
# Each run keeps its own log and the previous run's: the first run counted the players, the
# second asked nothing.
[ "$(grep -c 'Children of users' "$OUT/a/log.previous.txt")" = 1 ] || fail "the first start did not register"
[ "$(grep -c 'Children of users' "$OUT/a/log.txt")" = 0 ] || fail "the second start asked the cloud for an id"
[ "$(stat -c %a "$OUT/a/cloud-secret")" = 600 ] || fail "the credential must be readable by its owner only"

printf 'online wait\ndump %s\nquit\n' "$OUT/own.json" >"$OUT/script.txt"
"$GAME" --headless --data-dir "$OUT/own" --script "$OUT/script.txt" 2>/dev/null || fail "the run with its own cloud failed"
grep -q '"playerId": 0,' "$OUT/own.json" || fail "the game's own cloud must register id 0"
[ -f "$OUT/own/cloud/cloud.sqlite" ] || fail "the game's own cloud keeps its tree in the data folder"
echo "online installations: ids 0 and 1, kept, and the game's own cloud"
