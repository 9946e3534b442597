#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: no tests or
# benchmarks) and starts the bell system. Its data lives in the per-user
# folder (~/.local/share/zorvane-bell) unless ZORVANE_HOME or --home DIR names
# another. Without a display it starts a virtual one (Xvfb) and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release zorvane-bell
program=$root/build/src/zorvane-bell

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

numberfile=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$numberfile" ] && break
  sleep 0.1
done
[ -s "$numberfile" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
display=:$(head -n1 "$numberfile")
cat <<INFO
No display here: the bell system runs on the virtual display $display (Xvfb, 1280x800).
  screenshot:  DISPLAY=$display import -window root bell.png
  remote view: x11vnc -display $display   (then a VNC viewer on port 5900)
Stop it with Ctrl+C.
INFO
DISPLAY=$display "$program" "$@" &
bell=$!
trap 'kill "$bell" "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT INT TERM
wait "$bell"
