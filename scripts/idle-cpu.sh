#!/usr/bin/env bash
# The program's CPU over a long run with a bell every 5 minutes, as a school's PC
# leaves it: its window shown on a real X server (Xvfb with a tray host), and
# hidden in the tray. Both runs go side by side, as a normal user (rights
# dropped as in bench-ringlatency.sh), on a private sound server.
#   scripts/idle-cpu.sh [build dir] [bench_idlecpu options...]   (default: build, 25 minutes)
# Every process started here is ended by its PID.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=build
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    build=$1
    shift
fi
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bench="$build/bench/bench_idlecpu"
export BELL_EXECUTABLE=${BELL_EXECUTABLE:-$build/src/zorvane-bell}
[ -x "$bench" ] && [ -x "$BELL_EXECUTABLE" ] || {
    echo "build bench_idlecpu and zorvane-bell in $build first" >&2
    exit 2
}

xvfb_pid="" trayer_pid="" runs=() out=$(mktemp -d)
cleanup() {
    local pid
    for pid in "${runs[@]}" $trayer_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    "$root/scripts/sound-env.sh" stop >/dev/null 2>&1 || true
    rm -rf "$out"
}
trap cleanup EXIT
eval "$("$root/scripts/sound-env.sh" start)"

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$out/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
[ -s "$out/display" ] || { echo "idle-cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$out/display")
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
trayer_pid=$!
sleep 1

normal_user=(prlimit --rtprio=0 --nice=0 setpriv --inh-caps=-sys_nice --bounding-set=-sys_nice)
"${normal_user[@]}" "$bench" --platform xcb "$@" >"$out/shown" 2>"$out/shown.err" &
runs+=($!)
"${normal_user[@]}" "$bench" --platform xcb --hidden "$@" >"$out/hidden" 2>"$out/hidden.err" &
runs+=($!)
status=0
for pid in "${runs[@]}"; do wait "$pid" || status=$?; done
runs=()
for run in shown hidden; do
    echo "=== window $run ($(uptime | sed 's/.*load/load/'))"
    cat "$out/$run"
    grep -v '^$' "$out/$run.err" | tail -5 >&2 || true
done
exit "$status"
