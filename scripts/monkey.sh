#!/usr/bin/env bash
# The long monkey run: random touches, swipes, taps, back keys and app switches on
# every level and every screen that can be opened, under the sanitizers:
#   scripts/monkey.sh [SEEDS] [EVENTS]     (default 10 seeds x 10000 events per level and screen)
# Further arguments go to tools/monkey.py (for example --levels 1-5 or --only level:7).
# MONKEY_JOBS games play at the same time (default 4).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-asan}"
seeds="${1:-10}"
events="${2:-10000}"
shift $(( $# < 2 ? $# : 2 ))
if [ "$build" = "$root/build-asan" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSNOUTDASH_SANITIZE=ON -DSNOUTDASH_BENCH=OFF > /dev/null
else
  cmake -S "$root" -B "$build" -G Ninja > /dev/null
fi
cmake --build "$build" -j "$(nproc)" --target snoutdash
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
exec python3 "$root/tools/monkey.py" --exe "$build/snoutdash" --seeds "$seeds" --events "$events" --jobs "${MONKEY_JOBS:-4}" "$@"
