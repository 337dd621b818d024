#!/usr/bin/env bash
# Sets up, builds and runs the game. Arguments go to the game (see README).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" --target snoutdash
exec "$root/build/snoutdash" "$@"
