#!/usr/bin/env bash
# Sets up, builds and runs every test, one stage after another: the normal
# build, then the AddressSanitizer + UndefinedBehaviorSanitizer build
# (LeakSanitizer on), then each fuzz target for a short while, then the
# browser build in Debian's Chromium.
#   scripts/test.sh [STAGE...]     (default: every stage, in the order of `stages`)
# Every stage runs even when an earlier one failed. The run ends with one line
# per stage and the total "total: N passed, N failed"; the exit status is 1 when
# anything failed. SNOUTDASH_JOBS sets the parallel jobs (default: the cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${SNOUTDASH_JOBS:-$(nproc)}"

# The stages, in order. Stage NAME is run by the function stage_NAME, which sets
# `passed` and `failed` (tests, or targets for the fuzz stage) and returns
# non-zero when it failed; a new stage is one more function and one more name.
stages=(normal sanitizer fuzz browser)

# Builds in `dir` with the given CMake options and runs its tests.
build_and_ctest() {
  local dir="$1"
  shift
  if ! cmake -S "$root" -B "$dir" -G Ninja "$@" > /dev/null || ! cmake --build "$dir" -j "$jobs"; then
    echo "the build in $dir failed"
    return 1
  fi
  local log="$dir/ctest-summary.log"
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 2>&1 | tee "$log" || status=$?
  # ctest closes with "N% tests passed, F tests failed out of T".
  local line
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
  if [ -z "$line" ]; then
    echo "ctest in $dir gave no summary"
    return 1
  fi
  local total bad
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")"
  bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")"
  passed=$((total - bad))
  failed=$bad
  return "$status"
}

stage_normal() {
  build_and_ctest "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

stage_sanitizer() {
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    build_and_ctest "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSNOUTDASH_SANITIZE=ON -DSNOUTDASH_BENCH=OFF
}

# Each fuzz target runs briefly from its committed seeds (scripts/fuzz.sh runs them longer).
stage_fuzz() {
  local seconds="${SNOUTDASH_FUZZ_SECONDS:-20}"
  local target
  for target in plist_fuzz store_fuzz control_fuzz; do
    if FUZZ_BUILD_DIR="$root/build-fuzz" "$root/scripts/fuzz.sh" "$seconds" "$target"; then
      passed=$((passed + 1))
    else
      echo "fuzz target $target failed"
      failed=$((failed + 1))
    fi
  done
  [ "$failed" -eq 0 ]
}

# The browser build in Debian's Chromium; SNOUTDASH_WEB_MONKEY_SECONDS sets the
# length of its monkey run (600 by default).
stage_browser() {
  local log="$root/build-web/web-test.log"
  mkdir -p "$root/build-web"
  local status=0
  SNOUTDASH_WEB_MONKEY_SECONDS="${SNOUTDASH_WEB_MONKEY_SECONDS:-600}" "$root/scripts/web_test.sh" 2>&1 | tee "$log" || status=$?
  # web_test.sh closes with "N passed, N failed".
  local line
  line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1 || true)"
  if [ -z "$line" ]; then
    echo "the browser stage did not finish"
    return 1
  fi
  passed="$(cut -d' ' -f1 <<<"$line")"
  failed="$(cut -d' ' -f3 <<<"$line")"
  return "$status"
}

selected=("$@")
if [ ${#selected[@]} -eq 0 ]; then selected=("${stages[@]}"); fi
for stage in "${selected[@]}"; do
  if ! declare -F "stage_$stage" > /dev/null; then
    echo "no stage \"$stage\" (stages: ${stages[*]})"
    exit 2
  fi
done

"$root/scripts/setup.sh"

summary=()
total_passed=0
total_failed=0
for stage in "${selected[@]}"; do
  echo "== $stage =="
  passed=0
  failed=0
  start=$SECONDS
  status=0
  "stage_$stage" || status=$?
  # A stage that failed without a failing test (a build that broke) counts as one failure.
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  summary+=("$stage: $passed passed, $failed failed ($((SECONDS - start)) s)")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
done

echo "== summary =="
printf '%s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
