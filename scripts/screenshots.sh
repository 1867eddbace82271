#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots on a private virtual screen (Xvfb, 1280 x 800)
# with the openbox window manager:
#   docs/instructions.png   the instructions window as the program starts
#   docs/answer-sheet.png   a filled-in answer sheet after "Klaar"
#
#   scripts/screenshots.sh            builds build/app/woordreeks first
#   scripts/screenshots.sh PROGRAM    uses that binary
#
# The program runs in a temporary folder seeded from examples/ and is ended
# without saving, so nothing outside docs/ changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/lib/xsession.sh
source scripts/lib/xsession.sh
# shellcheck source=scripts/lib/sheet-driver.sh
source scripts/lib/sheet-driver.sh

if [ $# -ge 1 ]; then
    program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
    build_dir=${WOORDREEKS_BUILD_DIR:-build}
    cmake --preset run -B "$build_dir" >/dev/null
    cmake --build "$build_dir" --target woordreeks
    program=$root/$build_dir/app/woordreeks
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-shots.XXXXXX")
cleanup() {
    sd_stop
    xs_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

cp examples/corword.txt examples/vketres.txt examples/ketres.txt "$work/"
mkdir -p docs

xs_start 1280x800
# The pointer is not in the picture, but a control under it would be drawn
# highlighted; the bottom-right corner is empty on both windows.
xdotool mousemove 1279 799
sd_start "$program" "$work" "$work/program.log"
sd_await_instructions
xs_screenshot docs/instructions.png

sd_open_sheet
# A participant's copy of the paper sheet: mostly right, some words swapped
# or missing, typed in any case.
sd_fill_in \
    "1 1 huis" "1 2 boom" "1 3 fiets" \
    "2 1 Tafel" "2 2 stoel" \
    "3 1 raam" "3 2 deur" "3 3 hond" "3 4 kat" "3 5 vis" \
    "4 1 bloem" "4 2 wolk" "4 3 zon" \
    "5 1 maan" "5 2 ster" "5 3 berg" "5 5 zee" \
    "6 1 strand" "6 2 bos" "6 3 weg" \
    "7 1 brug" "7 2 trein" "7 3 auto" "7 4 boot" \
    "8 1 jas" "8 2 hoed" "8 3 tas" "8 4 boek" \
    "9 1 pen" "9 2 lamp" "9 3 klok" \
    "10 1 zeep" "10 2 bord" \
    "11 1 vork" "11 2 mes" "11 3 lepel" \
    "12 1 fles" "12 2 brood" "12 3 kaas" \
    "13 1 druif" "13 2 citroen" \
    "14 1 tomaat" "14 2 wortel" "14 3 paard" \
    "15 1 kerk" "15 2 school" "15 3 molen" "15 4 kasteel"
# The pointer stays where "Klaar" was; nothing there reacts to it now.
sd_confirm
# The focus left the boxes with "Klaar", so no caret blinks in the picture.
xs_screenshot docs/answer-sheet.png

echo "screenshots.sh: wrote docs/instructions.png and docs/answer-sheet.png"
