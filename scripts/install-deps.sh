#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, on Debian 12, whatever of the build and test tools is missing.
# Packages already present are left alone, so a second run asks apt nothing.
#
#   install-deps.sh         all that ./test.sh needs
#   install-deps.sh --run   only what building and starting the program needs
set -euo pipefail
# shellcheck source=scripts/lib/packages.sh
source "$(dirname "$0")/lib/packages.sh"

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libxcb1-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth openbox x11-utils
)
if [ "${1:-}" != "--run" ]; then
  packages+=(libgtest-dev clang-format shellcheck python3 xdotool imagemagick dpkg-dev desktop-file-utils)
  # The icon's PNG sizes for the menu, rendered from its SVG at build time;
  # appstreamcli, for the test of the AppStream file.
  packages+=(librsvg2-bin appstream)
  # The REUSE check of every file's copyright and licence (reuse lint), and
  # the clean chroot that the source package is built in.
  packages+=(reuse debootstrap)
  # The README's recipes for reading ketres.txt and woordreeks-export's
  # tables, each run by a test; and a
  # real spreadsheet that holds ketres.txt, for the save's and the check's
  # test of it: LibreOffice Calc without a desktop (about 300 MiB installed),
  # driven through UNO from Debian's own Python (python3-uno, 0.5 MiB). The
  # desktop's Calc does as well, and the two replace each other.
  packages+=(python3-pandas r-base-core "libreoffice-calc-nogui|libreoffice-calc" python3-uno)
  # The study's page of woordreeks-export --report: checked by HTML Tidy, and
  # loaded, laid out, screenshot and printed by headless Chromium.
  packages+=(tidy chromium)
fi

# An entry "a|b" is there when either is; the first is installed otherwise.
pkg_install "${packages[@]}"
