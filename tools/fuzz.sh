#!/usr/bin/env bash
# Runs the fuzz targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer),
# each for the given time, all at once, each on one core:
#   tools/fuzz.sh [SECONDS [TARGET...]]      default: 600 seconds, every target
# Targets: saved_game (the saved game's reader and its check), resume (the whole resume on
# the game's scene), param_file (the parameter file's readers and its rewrite), settings
# (settings.json), script (the driver's script parser). Each starts from its committed
# corpus (tests/fuzz/corpus/TARGET) and grows its own in build-fuzz/runs/TARGET/corpus; an
# input that ends a target is kept in build-fuzz/runs/TARGET/findings. A finding, once
# mended, goes into the committed corpus, whose replay is part of ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(saved_game resume param_file settings script)
# Inputs past these sizes say nothing new (the readers refuse larger files early) and only
# slow the runs down.
declare -A MAX_LEN=([saved_game]=32768 [resume]=32768 [param_file]=4096 [settings]=8192 [script]=2048)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENLOW_FUZZ=ON \
  -DQUENLOW_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j 8 --target "${targets[@]/#/fuzz_}" >/dev/null

for t in "${targets[@]}"; do
  work=build-fuzz/runs/$t
  mkdir -p "$work/corpus" "$work/findings"
  (
    SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy build-fuzz/tests/fuzz_$t -max_total_time="$seconds" \
      -max_len="${MAX_LEN[$t]}" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$work/findings/" "$work/corpus" "tests/fuzz/corpus/$t" >"$work/log" 2>&1
    echo $? >"$work/status"
  ) &
done
wait

found=0
printf '%-12s %8s %12s %10s  %s\n' target seconds runs "runs/s" findings
for t in "${targets[@]}"; do
  work=build-fuzz/runs/$t
  runs=$(grep -oE 'Done [0-9]+ runs' "$work/log" | grep -oE '[0-9]+' || echo 0)
  spent=$(grep -oE 'runs in [0-9]+ second' "$work/log" | grep -oE '[0-9]+' || echo 0)
  findings=$(ls "$work/findings" | wc -l)
  [ "$(cat "$work/status")" != 0 ] || [ "$findings" != 0 ] && found=1
  printf '%-12s %8s %12s %10s  %s\n' "$t" "$spent" "$runs" "$((runs / (spent > 0 ? spent : 1)))" \
    "$findings (status $(cat "$work/status"))"
done
exit $found
