#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program on a private X screen, with openbox managing the
# windows, by real key presses and mouse clicks, and checks the exit status and
# every byte of both result files.
#
#   sheet_e2e.sh PROGRAM saves
#       all three files in place: Enter on the instructions, words typed with
#       Tab between boxes, "Klaar", "OPSLAAN"
#   sheet_e2e.sh PROGRAM missing-results-table
#       ketres.txt absent at the first "OPSLAAN": the error box, Enter, the
#       file put in place, "OPSLAAN" again
#   sheet_e2e.sh PROGRAM x-server-ends
#       the X server goes away under a half-filled sheet, as at a log-off:
#       status 0, nothing saved (not under Wine: there the end of a session
#       is a Windows message, which ui_windows_session_test sends)
#
# A PROGRAM ending in .exe is the Windows build: it runs under 64-bit Wine
# (scripts/lib/wine-session.sh), on the same screen and driven the same way;
# Wine's windows are X windows. When the Qt platform plugin lies beside it
# (an unpacked zip) it gets only the DLLs beside it, as on a lab PC.
#
# Set KEEP_E2E_DIR=1 to keep the work folder, with a screenshot of a failure.
#
# An installed program is driven where its shortcut starts it (as
# tests/package/check-msi.sh does): PROGRAM is the shortcut's target, and
#   WOORDREEKS_E2E_FOLDER=DIR       the case works in DIR, the shortcut's
#                                   working folder, instead of a fresh folder;
#                                   DIR must hold none of the three files, and
#                                   what the case writes there stays
#   WOORDREEKS_E2E_WINE_SESSION=D   the program runs in the Wine session that
#                                   ws_start (scripts/lib/wine-session.sh) made in
#                                   the scratch folder D, on the screen in
#                                   DISPLAY, instead of a fresh one; the
#                                   session outlives the case, but no program
#                                   started in it does
set -uo pipefail

lib=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)
# shellcheck source=scripts/lib/xsession.sh
source "$lib/xsession.sh"
# shellcheck source=scripts/lib/sheet-driver.sh
source "$lib/sheet-driver.sh"

program=${1:?usage: sheet_e2e.sh PROGRAM CASE}
case_name=${2:?usage: sheet_e2e.sh PROGRAM CASE}
[ -f "$program" ] || {
    xs_log "no such program: $program"
    exit 1
}
# The program runs in its own folder. Its file name gives its title, so no
# link is resolved.
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
# The error box's caption: the program's name, as each build has it.
program_name=woordreeks
wine=
if [[ $program == *.exe ]]; then
    wine=1
    program_name=Woordreeks
    if [ "$case_name" = x-server-ends ]; then
        xs_log "x-server-ends is not a case under Wine"
        exit 1
    fi
    # shellcheck source=scripts/lib/wine-session.sh
    source "$lib/wine-session.sh"
    ws_install >&2 || exit 1
    [ -e "$(dirname "$program")/platforms/qwindows.dll" ] && ws_self_contained=1
    # A subshell whose last command is the program: its status is the
    # program's, and ws_stop ends it with the rest of Wine.
    _wine_launch() { in_wine wine "$1"; }
    sd_launch=_wine_launch
elif [ ! -x "$program" ]; then
    xs_log "not an executable: $program"
    exit 1
fi
for tool in Xvfb openbox xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || {
        xs_log "$tool is missing (scripts/install-deps.sh installs it)"
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-e2e.XXXXXX")
run=${WOORDREEKS_E2E_FOLDER:-$work/run}
session=${WOORDREEKS_E2E_WINE_SESSION:-}
if [ -n "$session" ] && [ -z "$wine" ]; then
    xs_log "WOORDREEKS_E2E_WINE_SESSION is for a Windows program"
    exit 1
fi
failed=0

cleanup() {
    sd_stop
    if [ -n "$session" ]; then
        in_wine wineserver -k 2>/dev/null
        in_wine wineserver -w 2>/dev/null
    elif [ -n "$wine" ]; then
        ws_stop
    else
        xs_stop
    fi
    if [ "${KEEP_E2E_DIR:-0}" = 1 ]; then
        xs_log "work folder kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
    xs_log "FAIL ($case_name): $*"
    if [ "$failed" = 0 ] && [ -n "${DISPLAY:-}" ]; then
        failed=1
        [ "${KEEP_E2E_DIR:-0}" = 1 ] && xs_screenshot "$work/failure.png"
        if [ -s "$work/program.log" ]; then
            xs_log "program output:"
            cat "$work/program.log" >&2
        fi
        if xs_alive "$sd_pid"; then
            xs_log "program still running: $(ps -o stat=,time=,wchan:32= -p "$sd_pid")"
        fi
        xs_log "windows on $DISPLAY:"
        xwininfo -root -tree 2>&1 | grep -v 'has no name' >&2
    fi
    exit 1
}

# The key words of the 15 lines, in the order they were shown.
key_lines=(
    "HUIS BOOM FIETS"
    "TAFEL STOEL"
    "RAAM DEUR KAT HOND VIS"
    "BLOEM WOLK ZON"
    "MAAN STER BERG RIVIER ZEE"
    "STRAND BOS WEG"
    "BRUG TREIN AUTO BOOT VLIEGTUIG SCHOEN"
    "JAS HOED TAS BOEK"
    "PEN LAMP KLOK SLEUTEL SPIEGEL KAM"
    "ZEEP BORD"
    "VORK LEPEL MES KOPJE"
    "FLES BROOD KAAS APPEL PEER"
    "DRUIF CITROEN"
    "TOMAAT WORTEL PAARD MELK SOEP TAART"
    "KERK SCHOOL MOLEN KASTEEL"
)

write_answer_key() {
    local line word
    : >"$1"
    for line in "${key_lines[@]}"; do
        for word in $line; do
            printf '%s\r\n' "$word" >>"$1"
        done
    done
}

# Under Wine as root the program runs as another user (see
# scripts/lib/wine-session.sh), who must be able to write the folder's files.
hand_over() {
    if [ -n "$wine" ] && ((${#ws_run_as[@]})); then
        chmod 755 "$work"
        chown "$ws_user:" "$@"
    fi
}

start() {
    if [ -n "${WOORDREEKS_E2E_FOLDER:-}" ]; then
        local file
        for file in corword.txt vketres.txt ketres.txt; do
            [ ! -e "$run/$file" ] || fail "$run already holds $file, which the case would replace"
        done
    else
        mkdir "$run"
    fi
    write_answer_key "$run/corword.txt"
    printf '%b' "$1" >"$run/vketres.txt"
    hand_over "$run" "$run/corword.txt" "$run/vketres.txt"
    sd_start "$program" "$run" "$work/program.log"
    sd_await_instructions || fail "no instructions window"
    sd_open_sheet || fail "Enter on the instructions did not lead to the sheet"
}

end_with_status_zero() {
    sd_await_exit || fail "the program did not end"
    ((sd_status == 0)) || fail "exit status $sd_status, not 0"
}

check_bytes() {
    local file=$1 expected=$2
    printf '%b' "$expected" >"$work/$file.expected"
    if ! cmp -s "$run/$file" "$work/$file.expected"; then
        xs_log "$file differs from what was expected:"
        diff <(od -c "$work/$file.expected") <(od -c "$run/$file") >&2
        fail "wrong bytes in $file"
    fi
}

run_saves() {
    start 'P031\r\n24\r\nV\r\n'
    printf 'P030,22,M,40,35,20,10,6,4,\r\n' >"$run/ketres.txt"
    hand_over "$run/ketres.txt"
    # Lower case, blanks, a word outside its own line, a repeated word.
    sd_fill_in \
        "1 1 huis" "1 2 Boom" "1 3 fiets" "1 4 kat" \
        "2 1 stoel" "2 2 TAFEL" \
        "3 1  raam" "3 2 de ur" "3 3 KAT" "3 4 hond" "3 5 vis" \
        "7 1 brug" "7 2 trein" "7 3 auto" "7 4 boot" "7 5 vlieg tuig" "7 6 schoen" \
        "10 1 zeep" "10 2 bord" \
        "13 1 druif" "13 2 citroen" "13 3 Druif" \
        "14 6 taart" \
        "15 1 kerk" "15 2 molen" || fail "typing failed"
    sd_confirm || fail "\"Klaar\" did not bring \"OPSLAAN\""
    sd_click_opslaan || fail "click on \"OPSLAAN\" failed"
    end_with_status_zero

    # Per line (any position, right position, whole line in order):
    #   1: 3 3 3   2: 2 0 0   3: 5 5 5   7: 6 6 6   10: 2 2 2   13: 2 2 2
    #  14: 1 1 0  15: 2 1 0
    # so 23, 20 and 18; the blocks hold lines 1, 3 and 7 (14), line 10 (2)
    # and line 13 (2).
    check_bytes ketres.txt 'P030,22,M,40,35,20,10,6,4,\r\nP031,24,V,23,20,18,14,2,2,\r\n'
    check_bytes vketres.txt 'P031\r\n24\r\nV\r\n23\r\n20\r\n18\r\n14\r\n2\r\n2\r\n'
}

# The window that took the focus from the sheet, in sd_found. (Not found by
# process: under Wine the windows belong to a process that is not ours.)
_error_box_ready() {
    sd_running || return 2
    sd_found=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ -n "$sd_found" ] && [ "$sd_found" != "$sd_sheet" ]
}

_box_closed() {
    sd_running || return 2
    local ids
    # A failed search says nothing either way.
    ids=$(xs_visible_windows .) || return 1
    ! grep -qx "$1" <<<"$ids"
}

run_missing_results_table() {
    start 'P032\r\n25\r\nM\r\n'
    cp "$run/vketres.txt" "$work/vketres.before"
    sd_fill_in "1 1 huis" "1 2 boom" "1 3  fiets " "2 1 Tafel" "2 2 stoel" || fail "typing failed"
    sd_confirm || fail "\"Klaar\" did not bring \"OPSLAAN\""
    sd_click_opslaan || fail "click on \"OPSLAAN\" failed"

    xs_wait "$sd_limit" "the error box" _error_box_ready || fail "no error box"
    local box=$sd_found name
    name=$(xprop -id "$box" WM_NAME 2>/dev/null)
    [[ $name == "WM_NAME("*") = \"$program_name\"" ]] ||
        fail "the error box's caption is not the program's name: $name"
    cmp -s "$run/vketres.txt" "$work/vketres.before" || fail "the failed save changed vketres.txt"
    [ ! -e "$run/ketres.txt" ] || fail "the failed save created ketres.txt"

    xdotool key Return || fail "Enter failed"
    xs_wait "$sd_limit" "the error box to close" _box_closed "$box" || fail "the error box stays"
    xs_wait "$sd_limit" "the sheet to be active again" xs_is_active "$sd_sheet" ||
        fail "the sheet did not get the focus back"
    sd_opslaan_shows || fail "\"OPSLAAN\" gone after the failed save"

    printf 'P031,24,V,23,20,18,14,2,2,\r\n' >"$run/ketres.txt"
    hand_over "$run/ketres.txt"
    sd_click_opslaan || fail "click on \"OPSLAAN\" failed"
    end_with_status_zero

    check_bytes ketres.txt 'P031,24,V,23,20,18,14,2,2,\r\nP032,25,M,5,5,5,5,0,0,\r\n'
    check_bytes vketres.txt 'P032\r\n25\r\nM\r\n5\r\n5\r\n5\r\n5\r\n0\r\n0\r\n'
}

run_x_server_ends() {
    start 'P033\r\n'
    printf 'P001,1,2,3,4,5,6,\r\n' >"$run/ketres.txt"
    hand_over "$run/ketres.txt"
    cp "$run/ketres.txt" "$work/ketres.before"
    cp "$run/vketres.txt" "$work/vketres.before"
    sd_fill_in "1 1 huis" "1 2 boom" || fail "typing failed"
    xs_stop
    end_with_status_zero
    cmp -s "$run/ketres.txt" "$work/ketres.before" || fail "ketres.txt changed"
    cmp -s "$run/vketres.txt" "$work/vketres.before" || fail "vketres.txt changed"
}

if [ -n "$session" ]; then
    # The session's own, as ws_start set them.
    ws_scratch=$session
    if [ "$(id -u)" -eq 0 ]; then ws_run_as=(runuser -u "$ws_user" --); fi
    { [ -d "$ws_scratch/prefix" ] && [ -n "${DISPLAY:-}" ]; } || fail "no Wine session in $session on a screen"
elif [ -n "$wine" ]; then
    ws_start >&2 || fail "no X server or no Wine prefix"
    # Its user may not enter every folder (root's home, a mktemp -d one).
    if ! ws_can_read "$program"; then
        program=$(ws_copy_programs "$(dirname "$program")" program)/$(basename "$program")
    fi
else
    xs_start 1280x800 || fail "no X server"
fi
case $case_name in
saves) run_saves ;;
missing-results-table) run_missing_results_table ;;
x-server-ends) run_x_server_ends ;;
*) fail "unknown case $case_name" ;;
esac
xs_log "PASS ($case_name)"
