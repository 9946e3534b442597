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

# Every program this run starts carries the mark (scripts that clear the
# environment pass it on), so one left running is found at the end.
export BELL_TEST_RUN="$$-$RANDOM"
# The programs of this tree or marked by this run that still run.
leftover_programs() {
  local proc exe pid
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [ "$pid" = "$$" ] && continue
    exe=$(readlink "$proc/exe" 2>/dev/null) || continue
    case "$(basename "${exe% (deleted)}")" in zorvane-bell | tst_*) ;; *) continue ;; esac
    if [[ "$exe" == "$root"/* ]] ||
      tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "BELL_TEST_RUN=$BELL_TEST_RUN"; then
      echo "$pid"
    fi
  done
}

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
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  if ! ctest --test-dir "$dir" --output-on-failure --timeout 600; then
    # A recorded test measures real time on a shared machine: a test that
    # failed is run once more, and its first failure stays in the output
    # above. A test that fails twice fails the run.
    echo "== $kind build: the failed tests once more"
    ctest --test-dir "$dir" --output-on-failure --timeout 600 --rerun-failed || status=1
  fi
done

# Nothing of ours may outlive the tests: each one found is named, ended by
# its process id, and fails the run.
left=$(leftover_programs)
if [ -n "$left" ]; then
  for pid in $left; do
    echo "still running after the tests: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
    kill "$pid" 2>/dev/null || true
  done
  status=1
fi
exit $status
