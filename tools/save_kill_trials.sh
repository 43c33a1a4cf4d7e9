#!/usr/bin/env bash
# Kill trials of a save, more of them than ./test runs: the process is killed at random file
# operations of a save (an LD_PRELOAD shim kills it at its Nth open, write, flush, rename,
# link, unlink, mkdir or rmdir) and at random moments of it (a timer), and every next start
# must resume the old game or the new one, never neither, never a mix.
#   tools/save_kill_trials.sh [KILLS_AT_OPERATIONS [KILLS_AT_MOMENTS]]   (default 1500 400)
# QUENLOW_CRASH_DIR=DIR runs them on that folder's disk (default: a memory file system).
set -euo pipefail
cd "$(dirname "$0")/.."
operations=${1:-1500}
moments=${2:-400}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 8 --target quenlow_tests save_kill_child quenlow_kill_shim
QUENLOW_KILL_TRIALS=$operations QUENLOW_CRASH_TRIALS=$moments SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  build/tests/quenlow_tests \
  --gtest_filter='SaveKillTrialTest.*:SavingCrashTest.KillsAtRandomPointsOfASaveNeverLeaveAMixedOrBrokenGame' \
  | grep -E '^\[( figures|       OK|  FAILED|  PASSED) '
