#!/usr/bin/env bash
# Makes the .deb from a build folder (cpack -G DEB) and checks it as a fresh
# Debian 12 would meet it, without installing it on this machine:
#  - its dependencies name the run-time libraries and plugins, and every one
#    is a package apt knows;
#  - it holds the executable, the menu entry (valid) and the icon, the helper
#    and the polkit actions that name it;
#  - unpacked into a scratch root (dpkg -x), the program answers --version
#    and, started, keeps its data in the per-user folder, not beside itself.
# Usage: scripts/check-deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d /tmp/bell-deb.XXXXXX)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Package Version Installed-Size Depends Recommends

# Dependencies: the libraries dpkg-shlibdeps found (the console's HTTP, WebSocket and
# password libraries among them; HTTPS loads the TLS plugin of libqt6network6) and the
# plugins loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6 libqt6dbus6 libpulse0 libgstreamer1.0-0 \
  libglib2.0-0 qt6-qpa-plugins libqt6sql6-sqlite gstreamer1.0-plugins-good gstreamer1.0-libav \
  fonts-arphic-uming libqt6httpserver6 libqt6websockets6 libqt6network6 libsodium23; do
  grep -Eq "(^|[ ,|])$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# Every package named (each alternative) is one apt can install.
all=$(printf '%s, %s' "$depends" "$(dpkg-deb -f "$deb" Recommends)")
for package in $(tr ',|' '\n\n' <<<"$all" | sed 's/(.*)//; s/:any//; s/ //g' | sort -u); do
  [ -n "$package" ] || continue
  apt-cache show "$package" >/dev/null 2>&1 || fail "apt knows no package $package"
done

# Contents.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/zorvane-bell ./usr/share/applications/zorvane-bell.desktop \
  ./usr/share/icons/hicolor/scalable/apps/zorvane-bell.svg \
  ./usr/libexec/zorvane-bell/zorvane-bell-helper ./usr/share/polkit-1/actions/org.zorvane.bell.policy; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
for needed in accountsservice pkexec polkitd; do
  grep -Eq "(^|[ ,|])$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
dpkg -x "$deb" "$work/root"
# The helper's polkit actions name it where the package puts it; the installed
# helper has no way to be pointed at another root (only the tests' build has).
helper=/usr/libexec/zorvane-bell/zorvane-bell-helper
[ "$(grep -c "<annotate key=\"org.freedesktop.policykit.exec.path\">$helper</annotate>" \
  "$work/root/usr/share/polkit-1/actions/org.zorvane.bell.policy")" = 2 ] ||
  fail "the polkit actions do not name $helper"
if command -v xmllint >/dev/null; then
  xmllint --noout "$work/root/usr/share/polkit-1/actions/org.zorvane.bell.policy" ||
    fail "the polkit policy is not well-formed"
fi
! grep -q ZORVANE_HELPER_ROOT "$work/root$helper" || fail "the installed helper reads ZORVANE_HELPER_ROOT"
"$work/root$helper" wake /etc/passwd >/dev/null 2>&1 && fail "the helper took a path"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/root/usr/share/applications/zorvane-bell.desktop" ||
    fail "the menu entry is not valid"
fi
grep -q '^Name\[zh_CN\]=Zorvane音乐打铃系统$' "$work/root/usr/share/applications/zorvane-bell.desktop" ||
  fail "the menu entry has no Chinese name"

# The unpacked program, as a user with an empty home would start it.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# exec: the process started in the background is the program itself, so $!
# is its process id and the kill below ends it (not a shell around it).
run() {
  exec env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen ZORVANE_POWER_DRY_RUN=1 PULSE_SERVER=unix:"$work/no-sound" \
    ${BELL_TEST_RUN:+BELL_TEST_RUN="$BELL_TEST_RUN"} \
    "$work/root/usr/bin/zorvane-bell" "$@"
}
version=$(run --version)
echo "started: $version"
[ "$version" = "zorvane-bell $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
[ -z "$(ls -A "$work/home")" ] || fail "--version touched the home folder"

run >"$work/program.log" 2>&1 &
pid=$!
exe() { basename "$(readlink "/proc/$pid/exe" 2>/dev/null)" 2>/dev/null || true; }
for _ in $(seq 1 50); do
  [ "$(exe)" = zorvane-bell ] && break
  sleep 0.1
done
[ "$(exe)" = zorvane-bell ] || fail "process $pid is not the program but $(exe)"
data="$work/home/.local/share/zorvane-bell"
for _ in $(seq 1 600); do
  [ -f "$data/bell.ini" ] && [ -f "$data/data.dat" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
  sleep 0.1
done
[ -f "$data/bell.ini" ] && [ -f "$data/data.dat" ] ||
  { cat "$work/program.log" >&2; fail "no bell.ini and data.dat in $data within 60 s"; }
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program did not keep running"; }
kill "$pid"
wait "$pid" 2>/dev/null || true
kill -0 "$pid" 2>/dev/null && fail "the program $pid did not end"
pid=""
echo "data folder: ~/.local/share/zorvane-bell: $(cd "$data" && ls | tr '\n' ' ')"
[ "$(ls -A "$work/root/usr/bin")" = zorvane-bell ] || fail "files were written beside the program"
echo "check-deb: ok"
