#!/usr/bin/env bash
# Kills children while they save, as many times as asked:
#   scripts/kill.sh [TRIALS] [SEED]     (default 2000 trials, a random seed)
# Every save a child was told had finished must be there after the kill, and a
# first launch killed at any moment must leave either no first run or a whole one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
trials="${1:-2000}"
cmake -S "$root" -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target kill_tests
export SNOUTDASH_KILL_TRIALS="$trials"
if [ -n "${2:-}" ]; then export SNOUTDASH_SEED="$2"; fi
"$build/kill_tests"
