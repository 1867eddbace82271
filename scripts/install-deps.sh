#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, on Debian 12, whatever of the build and test tools is missing.
# Packages already present are left alone, so a second run asks apt nothing.
#
#   install-deps.sh         all that ./test.sh needs
#   install-deps.sh --run   only what building and starting the program needs
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libxcb1-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth openbox x11-utils
)
if [ "${1:-}" != "--run" ]; then
  packages+=(libgtest-dev clang-format python3 xdotool imagemagick dpkg-dev desktop-file-utils)
  # The README's recipes for reading ketres.txt and woordreeks-export's
  # tables, each run by a test.
  packages+=(python3-pandas r-base-core libreoffice-calc-nogui)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
