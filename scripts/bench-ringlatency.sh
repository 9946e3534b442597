#!/usr/bin/env bash
# The ring-latency rows of a school's conditions, each over bench_ringlatency's 24 bells:
#   scripts/bench-ringlatency.sh [build dir]        (default: build)
# Rows: every format as root; WAV as a normal user without and with RealtimeKit answering (a
# stand-in on a private bus, tests/fixtures/dbusmock/rtkit.py); WAV as a normal user with
# RealtimeKit on an output that sleeps when idle (module-suspend-on-idle after 5 s, 30 s of
# silence before each bell: BELL_SUSPEND_ITEMS bells, 24 unless set, 32 s apart); WAV with two
# busy loops as a normal user with RealtimeKit. A normal user is made by dropping the rights
# (prlimit --rtprio=0 --nice=0, setpriv without CAP_SYS_NICE). Each row ends with the load of
# the machine at its end. Every process started here is ended by its PID.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bench="$build/bench/bench_ringlatency"
export BELL_EXECUTABLE="$build/src/zorvane-bell"
[ -x "$bench" ] && [ -x "$BELL_EXECUTABLE" ] || {
    echo "build bench_ringlatency and zorvane-bell in $build first" >&2
    exit 2
}

busy=() bus_pid="" mock_pid=""
cleanup() {
    local pid
    for pid in "${busy[@]}" $mock_pid $bus_pid; do kill "$pid" 2>/dev/null || true; done
    "$root/scripts/sound-env.sh" stop >/dev/null 2>&1 || true
}
trap cleanup EXIT
eval "$("$root/scripts/sound-env.sh" start)"

normal_user=(prlimit --rtprio=0 --nice=0 setpriv --inh-caps=-sys_nice --bounding-set=-sys_nice)
row() {
    local title=$1
    shift
    echo "=== $title"
    "$@" 2>&1 | tail -4 || true
    echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

for format in wav mp3 wma mid; do
    row "$format, root" "$bench" --format "$format"
done
# No RealtimeKit: a system bus that does not exist.
DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent \
    row "wav, normal user, no RealtimeKit" "${normal_user[@]}" "$bench" --format wav

info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_address=$(sed -n 1p <<<"$info")
bus_pid=$(sed -n 2p <<<"$info")
DBUS_SYSTEM_BUS_ADDRESS=$bus_address python3 -m dbusmock \
    --template "$root/tests/fixtures/dbusmock/rtkit.py" >/dev/null 2>&1 &
mock_pid=$!
for _ in $(seq 1 50); do
    DBUS_SYSTEM_BUS_ADDRESS=$bus_address dbus-send --system --print-reply \
        --dest=org.freedesktop.RealtimeKit1 /org/freedesktop/RealtimeKit1 \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
    sleep 0.1
done
export DBUS_SYSTEM_BUS_ADDRESS=$bus_address
row "wav, normal user, RealtimeKit answering" "${normal_user[@]}" "$bench" --format wav

"$root/scripts/sound-env.sh" stop >/dev/null
eval "$("$root/scripts/sound-env.sh" start --suspend-on-idle 5)"
row "wav, normal user, RealtimeKit answering, output asleep after 5 s idle" \
    "${normal_user[@]}" "$bench" --format wav --step 32 --items "${BELL_SUSPEND_ITEMS:-24}" \
    --source test_sink.monitor
"$root/scripts/sound-env.sh" stop >/dev/null
eval "$("$root/scripts/sound-env.sh" start)"
(while :; do :; done) &
busy+=($!)
(while :; do :; done) &
busy+=($!)
row "wav, normal user, RealtimeKit answering, two busy loops" "${normal_user[@]}" "$bench" --format wav
