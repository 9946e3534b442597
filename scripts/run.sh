#!/usr/bin/env bash
# Installs what is missing, builds, and starts the bell system.
# Without a display it starts one (Xvfb); the program folder defaults to ./home.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" release
home=${ZORVANE_HOME:-$root/home}
mkdir -p "$home"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$root/build/src/zorvane-bell" --home "$home" "$@"
fi
exec "$root/build/src/zorvane-bell" --home "$home" "$@"
