#!/usr/bin/env bash
# Runs the whole suite of the normal build several times in a row under load and
# lists every test that failed in any run, with how often:
#   scripts/flake.sh [RUNS] [CORES]     (default 10 runs on every core)
# Each run uses twice as many parallel tests as cores, so the tests compete for
# the machine; with CORES the runs are confined to that many cores (taskset).
# Ends with status 1 when any test failed even once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
runs="${1:-10}"
cores="${2:-$(nproc)}"
jobs=$((2 * cores))

pin=()
if [ "$cores" -lt "$(nproc)" ]; then pin=(taskset -c "0-$((cores - 1))"); fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" > /dev/null

logs="$build/flake"
rm -rf "$logs"
mkdir -p "$logs"
echo "flake run: $runs runs of the suite, -j $jobs on $cores cores"
for run in $(seq 1 "$runs"); do
  start=$(date +%s)
  "${pin[@]}" ctest --test-dir "$build" -j "$jobs" --timeout 300 --output-on-failure > "$logs/run$run.log" 2>&1 || true
  # ctest closes with "The following tests FAILED:" and one "NUMBER - NAME (WHY)" line each.
  sed -n '/The following tests FAILED:/,$p' "$logs/run$run.log" |
    sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \((.*)\)$/\1 (\2)/p' > "$logs/failed$run.txt"
  summary="$(grep -E 'tests passed, [0-9]+ tests? failed' "$logs/run$run.log" | tail -n 1 || echo 'no summary')"
  echo "run $run: $summary ($(($(date +%s) - start)) s)"
done

echo "failures by test over $runs runs:"
if cat "$logs"/failed*.txt | grep -q .; then
  cat "$logs"/failed*.txt | sort | uniq -c | sort -rn
  exit 1
fi
echo "  none"
