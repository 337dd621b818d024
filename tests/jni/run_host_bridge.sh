#!/usr/bin/env bash
# Runs the Java host test under the JVM's JNI checker and fails on any JNI
# warning or error in its output, even when the test itself passed.
# Usage: run_host_bridge.sh JAVA LAUNCHER_CLASSES HOST_CLASSES LIBRARY_PATH RESOURCES [JAVA_OPTION...]
# SNOUTDASH_JVM_PRELOAD, when set, is preloaded into the virtual machine alone
# (a sanitizer runtime, which must come before the library that needs it).
set -uo pipefail
java="$1" launcher="$2" host="$3" libraries="$4" resources="$5"
shift 5
data="$(mktemp -d)"
output="$data.log"
trap 'rm -rf "$data" "$output"' EXIT

LD_PRELOAD="${SNOUTDASH_JVM_PRELOAD:-}" "$java" -Xcheck:jni "$@" -Djava.library.path="$libraries" -cp "$launcher" \
  snoutdash.jnitest.Launcher "$host" snoutdash.jnitest.HostBridgeTest "$resources" "$data" >"$output" 2>&1
status=$?
cat "$output"
if grep -qE 'WARNING in native method|FATAL ERROR in native method|WARNING: JNI|JNI local refs|Exception in thread' "$output"; then
  echo "the JNI checker reported a problem (see above)"
  exit 1
fi
exit "$status"
