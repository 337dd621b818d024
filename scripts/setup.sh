#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-dejavu-core fonts-noto-cjk fonts-wqy-microhei
  # JNI headers for the phone's game library, and the JVM its Java test host runs on
  default-jdk-headless
  # the pictures of the levels' difficulty report
  python3-matplotlib
  # libFuzzer for the fuzz targets
  clang libclang-rt-14-dev
  # the browser build (WebAssembly, the fonts subset for it) and its tests in a real browser
  emscripten nodejs chromium python3-fonttools fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node's own builds bring npm with them; Debian's node needs its npm package.
command -v npm > /dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
