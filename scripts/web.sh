#!/usr/bin/env bash
# Builds the browser build and serves it:
#   ./scripts/web.sh               build, then serve on http://localhost:8080
#   ./scripts/web.sh --build-only  build the folder to deploy (build-web/site) and stop
# SNOUTDASH_WEB_PORT sets the port; SNOUTDASH_WEB_BIND=0.0.0.0 opens the server to
# the local network (a phone on the same Wi-Fi then opens http://<this machine>:PORT).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${WEB_BUILD_DIR:-$root/build-web}"
site="$build/site"
cache="${SNOUTDASH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/snoutdash-web}"
python="${SNOUTDASH_PYTHON:-/usr/bin/python3}"  # Debian's, which has fonttools
build_only=0
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    *) echo "web.sh: unknown argument $arg (only --build-only)" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
# Debian's emscripten finds its optimiser's parser (acorn) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# pugixml from its Debian source package, fetched once into the cache with a
# source list of our own (the machine's apt configuration stays as it is).
pugixml_src() {
  local apt="$cache/apt" src="$cache/src"
  local found
  found="$(find "$src" -maxdepth 3 -name pugixml.cpp -path '*/src/*' 2>/dev/null | head -n 1 || true)"
  if [ -n "$found" ]; then dirname "$(dirname "$found")"; return; fi
  mkdir -p "$apt/sources.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local sources=(/etc/apt/sources.list.d/*.sources)
  : > "$apt/sources.d/debian-src.sources"
  for f in "${sources[@]}"; do
    [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >> "$apt/sources.d/debian-src.sources" && echo >> "$apt/sources.d/debian-src.sources"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt/sources.d/debian-src.list" || true
  fi
  local options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.d"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${options[@]}" update -qq >&2
  (cd "$src" && apt-get "${options[@]}" source --download-only pugixml >&2)
  local orig
  orig="$(ls "$src"/pugixml_*.orig.tar.* | head -n 1)"
  tar -xf "$orig" -C "$src"
  found="$(find "$src" -maxdepth 3 -name pugixml.cpp -path '*/src/*' | head -n 1)"
  dirname "$(dirname "$found")"
}

pugixml="$(pugixml_src)"
json_include="$cache/include"
mkdir -p "$json_include"
ln -sfn /usr/include/nlohmann "$json_include/nlohmann"

emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSNOUTDASH_TESTS=OFF -DSNOUTDASH_BENCH=OFF -DSNOUTDASH_DESKTOP=OFF -DSNOUTDASH_JNI=OFF \
  -DPython3_EXECUTABLE="$python" \
  -DSNOUTDASH_PUGIXML_SOURCE="$pugixml" -DSNOUTDASH_JSON_INCLUDE="$json_include" > /dev/null
cmake --build "$build" -j "${SNOUTDASH_JOBS:-$(nproc)}" --target snoutdash_web assets resources_data

# The folder to deploy: the page, its scripts, the module and the packed content.
rm -rf "$site"
mkdir -p "$site"
cp "$root"/platform/web/page/*.js "$build/snoutdash.js" "$build/snoutdash.wasm" "$site/"
wasm_size="$(stat -c %s "$build/snoutdash.wasm")"
sed "s/@WASM_SIZE@/$wasm_size/" "$root/platform/web/page/index.html" > "$site/index.html"
"$python" "$root/tools/web/pack_content.py" --resources "$build/Resources" --classes "$root/Classes" --out "$site"
echo "web.sh: the browser build is in $site"

if [ "$build_only" = 1 ]; then exit 0; fi
exec "$python" "$root/scripts/web_serve.py" --root "$site" \
  --bind "${SNOUTDASH_WEB_BIND:-127.0.0.1}" --port "${SNOUTDASH_WEB_PORT:-8080}"
