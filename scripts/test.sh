#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build (LeakSanitizer on), then
# each fuzz target for a short while.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/setup.sh"

passed=0
failed=0
run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  local log="$dir/ctest-summary.log"
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 | tee "$log" || status=$?
  # "N% tests passed, F tests failed out of T"
  local line total bad
  line="$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")"
  bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")"
  passed=$((passed + ${total:-0} - ${bad:-0}))
  failed=$((failed + ${bad:-0}))
  return "$status"
}

echo "== normal build =="
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== sanitizer build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSNOUTDASH_SANITIZE=ON -DSNOUTDASH_BENCH=OFF

echo "== fuzz build =="
# Each fuzz target runs briefly from its committed seeds (scripts/fuzz.sh runs them longer).
fuzz_seconds="${SNOUTDASH_FUZZ_SECONDS:-20}"
for target in plist_fuzz store_fuzz control_fuzz; do
  if FUZZ_BUILD_DIR="$root/build-fuzz" "$root/scripts/fuzz.sh" "$fuzz_seconds" "$target"; then
    passed=$((passed + 1))
  else
    echo "fuzz target $target failed"
    failed=$((failed + 1))
  fi
done

echo "== browser build =="
# The game in Debian's Chromium (SNOUTDASH_WEB_MONKEY_SECONDS sets the monkey's run, 600 by default).
web_log="$root/build-web/web-test.log"
mkdir -p "$root/build-web"
SNOUTDASH_WEB_MONKEY_SECONDS="${SNOUTDASH_WEB_MONKEY_SECONDS:-600}" "$root/scripts/web_test.sh" 2>&1 | tee "$web_log" || true
web_line="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$web_log" | tail -n 1 || true)"
if [ -n "$web_line" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$web_line")))
  failed=$((failed + $(cut -d' ' -f3 <<<"$web_line")))
else
  echo "the browser stage did not finish"
  failed=$((failed + 1))
fi

echo "total: $passed passed, $failed failed"
