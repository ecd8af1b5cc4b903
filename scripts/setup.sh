#!/usr/bin/env bash
# Installs everything Sarovend needs to build, run and test on Debian 12.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6 qt6-l10n-tools
  libmpg123-dev libgif-dev libpulse-dev zlib1g-dev librubberband-dev
  libbenchmark-dev clang clang-format libclang-rt-14-dev
  xvfb x11-utils x11-xkb-utils xkb-data xdotool xclip imagemagick dbus-daemon playerctl
  pulseaudio pulseaudio-utils sox libsox-fmt-mp3 lame libmp3lame-dev espeak-ng libespeak-ng-dev mpg123
  fonts-hosny-amiri fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
  dbus desktop-file-utils appstream lintian
  at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng openbox
)

# One query for all of them: a package apt has not installed is missing.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# Node.js and npm fetch the demo text source; the machine image may already carry them from elsewhere.
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get install -y --no-install-recommends nodejs npm
fi
