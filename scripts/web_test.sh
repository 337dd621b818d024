#!/usr/bin/env bash
# The browser stage of the tests: builds the browser build (and the desktop
# build it is compared with), then runs tests/web/run.mjs in Debian's Chromium,
# headless. Prints "N passed, N failed" and exits non-zero when a case failed.
#   SNOUTDASH_WEB_MONKEY_SECONDS  how long the monkey plays (default 600)
#   CHROMIUM                      the browser to use (default: chromium on PATH)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export SNOUTDASH_WEB_MONKEY_SECONDS="${SNOUTDASH_WEB_MONKEY_SECONDS:-600}"

"$root/scripts/setup.sh"
"$root/scripts/web.sh" --build-only
# The screenshots and the replay are compared with the desktop game.
if [ ! -x "$root/build/snoutdash" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$root/build" -j "${SNOUTDASH_JOBS:-$(nproc)}" --target snoutdash
fi
# The test driver and its lock file are committed; nothing downloads a browser.
export PUPPETEER_SKIP_DOWNLOAD=1
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
SNOUTDASH_EXE="$root/build/snoutdash" node "$root/tests/web/run.mjs"
