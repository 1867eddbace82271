#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshot of a Windows program under Wine, on a private 1280 x 800 virtual
# screen with openbox, once its first window titled TITLE (an extended
# regular expression) shows maximised. The program runs in a scratch folder
# seeded from examples/ and is ended afterwards, so nothing is saved.
#
#   scripts/screenshot-windows.sh PROGRAM.exe OUT.png [TITLE]
#
# TITLE defaults to the answer sheet's and instructions' "Woorden ingeven".
# The program gets only the DLLs beside it (unpack the zip first), so the
# picture also shows that the zip is complete.
# Made for checking, line by line, that the Windows build shows every letter
# in the faces Wine offers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
title=${3:-^Woorden ingeven$}
cd "$root"
# shellcheck source=scripts/lib/xsession.sh
source scripts/lib/xsession.sh
# shellcheck source=scripts/lib/wine-session.sh
source scripts/lib/wine-session.sh

ws_install
ws_self_contained=1
wine_pid=
stop() {
    if xs_alive "$wine_pid"; then kill "$wine_pid" 2>/dev/null || true; fi
    ws_stop
}
trap stop EXIT
trap 'exit 143' TERM INT HUP
ws_start

work=$(ws_folder session)
cp examples/corword.txt examples/vketres.txt examples/ketres.txt "$work/"
(cd "$work" && in_wine wine "$program") >"$ws_scratch/program.log" 2>&1 &
wine_pid=$!

shown=
_window_shown() {
    xs_alive "$wine_pid" || return 2
    local id
    for id in $(xs_visible_windows "$title"); do
        if xs_is_maximised "$id"; then
            shown=$id
            return 0
        fi
    done
    return 1
}
if ! xs_wait 120 "a maximised window titled '$title'" _window_shown; then
    cat "$ws_scratch/program.log" >&2
    exit 1
fi
# Wine paints after it maps; a grab at once can catch a blank client area.
sleep 2
xs_screenshot "$out"
echo "screenshot-windows: window $shown in $out"
cat "$ws_scratch/program.log"
