#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for as long as asked:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 600 seconds each; targets
#   plist_fuzz, store_fuzz, control_fuzz)
# Each starts from the committed seeds in tests/fuzz/corpus/<name>/ and keeps what
# it finds in build-fuzz/corpus/<name>/; a failing input is written to
# build-fuzz/crash-* and the script ends with status 1. SNOUTDASH_JOBS sets the
# parallel build jobs (default: the cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(plist_fuzz store_fuzz control_fuzz); fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSNOUTDASH_FUZZ=ON -DSNOUTDASH_TESTS=OFF -DSNOUTDASH_BENCH=OFF -DSNOUTDASH_DESKTOP=OFF > /dev/null
cmake --build "$build" -j "${SNOUTDASH_JOBS:-$(nproc)}" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  mkdir -p "$build/corpus/$name"
  echo "== $target: $seconds s =="
  log="$build/$target.log"
  if ! (cd "$build" && "./$target" -max_total_time="$seconds" -print_final_stats=1 \
          "corpus/$name" "$root/tests/fuzz/corpus/$name") > "$log" 2>&1; then
    status=1
    grep -E "SUMMARY|_fuzz:" "$log" | head -n 5 || true
  fi
  # The closing figures: coverage, units run, executions per second.
  grep -E "^#[0-9]+[[:space:]]+DONE" "$log" | tail -n 1 || tail -n 3 "$log"
  grep -E "stat::(number_of_executed_units|average_exec_per_sec)" "$log" || true
done
exit "$status"
