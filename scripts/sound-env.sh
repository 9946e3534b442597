#!/usr/bin/env bash
# A private PulseAudio server for tests that record real sound.
#
#   eval "$(scripts/sound-env.sh start)"   # start it; exports XDG_RUNTIME_DIR, PULSE_SERVER, BELL_SOUND_ENV
#   eval "$(scripts/sound-env.sh start --suspend-on-idle 2)"
#   scripts/sound-env.sh stop              # stop the one named by $BELL_SOUND_ENV (or a folder given)
#
# The server has one null sink, test_sink (44.1 kHz stereo), as its default; tests record its
# monitor. It is stopped by the PID it wrote, never by name, so several developers can each run one.
#
# --suspend-on-idle SECONDS makes it an output that sleeps, as real ones do: module-suspend-on-idle
# suspends a sink idle for that long, and the default sink is then bell_sink, a sink of its own
# (remapped onto test_sink) that sleeps while test_sink.monitor is recorded. Record
# test_sink.monitor there: recording bell_sink's monitor would keep it awake.
set -euo pipefail

start() {
    local dir idle="" sink=test_sink
    local extra=()
    if [ "${1:-}" = "--suspend-on-idle" ]; then
        idle=${2:?--suspend-on-idle needs the seconds}
        case "$idle" in *[!0-9]* | "") echo "sound-env: seconds expected, got '$idle'" >&2; exit 2 ;; esac
        sink=bell_sink
        extra=(--load="module-remap-sink sink_name=bell_sink master=test_sink channels=2 remix=no"
            --load="module-suspend-on-idle timeout=$idle")
    fi
    dir=$(mktemp -d /tmp/bell-sound.XXXXXX)
    chmod 700 "$dir"
    mkdir -p "$dir/state"
    XDG_RUNTIME_DIR="$dir" PULSE_STATE_PATH="$dir/state" \
        pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
        --load="module-null-sink sink_name=test_sink rate=44100 channels=2" \
        ${extra[@]+"${extra[@]}"} \
        --load="module-native-protocol-unix" \
        --log-target="file:$dir/pulse.log" >/dev/null 2>&1 || {
        echo "sound-env: pulseaudio did not start; see $dir/pulse.log" >&2
        exit 1
    }
    local i
    for i in $(seq 1 100); do
        if XDG_RUNTIME_DIR="$dir" PULSE_SERVER="unix:$dir/pulse/native" pactl info >/dev/null 2>&1; then
            XDG_RUNTIME_DIR="$dir" PULSE_SERVER="unix:$dir/pulse/native" \
                pactl set-default-sink "$sink" >/dev/null 2>&1 || true
            printf "export XDG_RUNTIME_DIR='%s'\n" "$dir"
            printf "export PULSE_SERVER='unix:%s/pulse/native'\n" "$dir"
            printf "export PULSE_STATE_PATH='%s/state'\n" "$dir"
            printf "export BELL_SOUND_ENV='%s'\n" "$dir"
            return 0
        fi
        sleep 0.1
    done
    echo "sound-env: pactl info got no answer within 10 s; see $dir/pulse.log" >&2
    stop_dir "$dir"
    exit 1
}

stop_dir() {
    local dir=$1 pid
    [ -n "$dir" ] && [ -d "$dir" ] || return 0
    case "$dir" in /tmp/bell-sound.*) ;; *)
        echo "sound-env: refusing to stop '$dir' (not made by this script)" >&2
        return 1
        ;;
    esac
    if [ -f "$dir/pulse/pid" ]; then
        pid=$(cat "$dir/pulse/pid")
        if kill "$pid" 2>/dev/null; then
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
        fi
    fi
    rm -rf "$dir"
}

case "${1:-}" in
start)
    shift
    start "$@"
    ;;
stop) stop_dir "${2:-${BELL_SOUND_ENV:-}}" ;;
*)
    echo "usage: eval \"\$($0 start)\"  |  $0 stop [folder]" >&2
    exit 2
    ;;
esac
