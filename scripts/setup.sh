#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Pennaro need.
# Non-interactive and idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n libxcb1-dev
  fonts-ipafont-gothic fontconfig
  fonts-noto-color-emoji fonts-nanum fonts-hanazono
  nkf libc-bin
  xvfb xdotool x11-utils xclip
  poppler-utils dbus-daemon desktop-file-utils
  python3
  libicu-dev
  # The benchmarks in bench/ (Kate, for bench/kate.sh, is left to whoever runs that one).
  bc valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
