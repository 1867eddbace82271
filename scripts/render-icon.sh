#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon from its SVG source with Debian's tools
# (rsvg-convert from librsvg2-bin, icotool from icoutils):
#
#   scripts/render-icon.sh SVG OUT.ico        the Windows icon, with the
#                                             16, 24, 32, 48, 64, 128 and 256
#                                             pixel images Explorer, the Start
#                                             menu and "Apps" pick from
#   scripts/render-icon.sh SVG OUT.png SIZE   one PNG of SIZE by SIZE pixels
#
# The build (app/CMakeLists.txt, cmake/Packaging.cmake) and
# scripts/build-msi.sh call it, so that every copy is made the same way.
# It installs nothing: the scripts that call it do.
set -euo pipefail

usage() {
    echo "usage: scripts/render-icon.sh SVG OUT.ico | SVG OUT.png SIZE" >&2
    exit 2
}

render() {
    rsvg-convert --width "$2" --height "$2" --format png --output "$3" "$1"
}

(($# >= 2)) || usage
svg=$1
out=$2
[ -f "$svg" ] || {
    echo "render-icon: no $svg" >&2
    exit 1
}
case $out in
*.png)
    if (($# != 3)) || ! [[ $3 =~ ^[1-9][0-9]*$ ]]; then
        usage
    fi
    render "$svg" "$3" "$out.part"
    ;;
*.ico)
    (($# == 2)) || usage
    work=$(mktemp -d "${TMPDIR:-/tmp}/render-icon.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    images=()
    for size in 16 24 32 48 64 128; do
        render "$svg" "$size" "$work/$size.png"
        images+=("$work/$size.png")
    done
    # The 256-pixel image as PNG inside the icon (--raw), as Windows Vista
    # and later read it; the smaller ones as bitmaps, for every reader.
    render "$svg" 256 "$work/256.png"
    icotool --create --output="$out.part" "${images[@]}" --raw="$work/256.png"
    ;;
*) usage ;;
esac
# Whole or not at all: a build stopped half-way leaves no broken icon behind
# for the next one to take as made.
mv "$out.part" "$out"
