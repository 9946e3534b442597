#!/usr/bin/env bash
# Installs what is missing, builds (normal and sanitizer builds) and runs every
# test. Starts a private PulseAudio with a recorded null sink and an Xvfb
# display for the tests that need them, and stops both by PID at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

services=()
cleanup() {
  for pid in "${services[@]}"; do kill "$pid" 2>/dev/null || true; done
  "$root/scripts/sound-env.sh" stop >/dev/null 2>&1 || true
}
trap cleanup EXIT

eval "$("$root/scripts/sound-env.sh" start)"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
services+=($!)
export BELL_TEST_DISPLAY=$display

status=0
for kind in release sanitize; do
  echo "== $kind build"
  "$root/scripts/build.sh" "$kind"
  dir=$root/build; [ "$kind" = sanitize ] && dir=$root/build-sanitize
  # Leak checking is off: Qt, fontconfig and GStreamer keep caches alive until exit.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure --timeout 600 || status=1
done
exit $status
