#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: installs only what is missing, runs apt-get update only then.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config clang-format ccache
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev libqt6sql6-sqlite libqt6svg6 qt6-translations-l10n
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libpulse-dev libglib2.0-dev
  mdbtools-dev libical-dev
  # sound
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
  gstreamer1.0-plugins-bad gstreamer1.0-libav timgm6mb-soundfont
  pulseaudio pulseaudio-utils gstreamer1.0-tools
  # network zones: synchronised audio to other buildings
  snapserver snapclient
  # run and test
  gsettings-desktop-schemas dpkg-dev file desktop-file-utils
  xvfb xauth trayer fonts-wqy-microhei fonts-arphic-uming x11-apps imagemagick sqlite3 dbus-daemon xdotool
  # unattended PC: polkit, automatic logon, desktop event sounds; D-Bus mocks for their tests
  polkitd pkexec accountsservice xfconf libxfconf-0-3 libkf5config-bin python3-dbusmock
  # the console in the browser: HTTP and WebSocket server, password hashing
  qt6-httpserver-dev qt6-websockets-dev libsodium-dev
  # its browser test: Debian's Chromium driven by puppeteer-core (npm, see tests/browser)
  chromium nodejs
)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Debian starts the Snapcast services it installs. They are here for network
# zones and their test; a school that uses them starts them itself (README),
# so a fresh install leaves them stopped and no audio service listens unasked.
for service in snapserver snapclient; do
  if [[ " ${missing[*]} " == *" $service "* ]] && [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now "$service" >/dev/null 2>&1 || true
  fi
done

# The browser test's driver, at the versions of its package-lock.json. It
# drives Debian's Chromium above and downloads no browser of its own.
# Debian's own npm only where no npm came with the installed Node.js (a
# NodeSource nodejs ships its own and conflicts with Debian's package).
if ! command -v npm >/dev/null; then
  $SUDO apt-get install -y -q --no-install-recommends npm
fi
browser_dir=$(cd "$(dirname "$0")/../tests/browser" && pwd)
if command -v npm >/dev/null && [ ! -d "$browser_dir/node_modules/puppeteer-core" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$browser_dir" --no-audit --no-fund -q
fi
