#!/usr/bin/env bash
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
#
# Set KEEP_E2E_DIR=1 to keep the work folder and a screenshot of a failure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/xsession.sh"

program=${1:?usage: sheet_e2e.sh PROGRAM CASE}
case_name=${2:?usage: sheet_e2e.sh PROGRAM CASE}
[ -x "$program" ] || {
    xs_log "not an executable: $program"
    exit 1
}
# The program runs in its own folder; its file name gives its title, so no
# link is resolved.
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
for tool in Xvfb openbox xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || {
        xs_log "$tool is missing (scripts/install-deps.sh installs it)"
        exit 1
    }
done

# Every wait for a window or a state gives up after this many seconds.
limit=20

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-e2e.XXXXXX")
app_pid=
failed=0

cleanup() {
    if xs_alive "$app_pid"; then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    xs_stop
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
    fi
    exit 1
}

# --- the work files -------------------------------------------------------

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

# --- the program's windows ---------------------------------------------------

title='^Woorden ingeven$'

start_program() {
    (cd "$work/run" && xs_exec_qt "$program") >"$work/program.log" 2>&1 &
    app_pid=$!
}

program_running() {
    xs_alive "$app_pid" || return 2
}

# Sets the variable named $1 to the one visible window titled "Woorden
# ingeven" other than $2, once it is maximised and has the keyboard focus.
_found=
_one_ready_window() {
    program_running || return 2
    local ids id
    ids=$(xs_visible_windows "$title") || return 1
    _found=
    for id in $ids; do
        [ "$id" = "$1" ] && continue
        [ -z "$_found" ] || return 1
        _found=$id
    done
    [ -n "$_found" ] && xs_is_maximised "$_found" && xs_is_active "$_found"
}

await_window() {
    xs_wait "$limit" "$2" _one_ready_window "${3:-none}" || fail "no $2"
    printf -v "$1" '%s' "$_found"
}

_not_visible() {
    program_running || return 2
    ! xs_visible_windows "$1" | grep -qx "$2"
}

# The positions below are the layout's, in the sheet's client area; they hold
# only while the client area is large enough to need no scroll bars.
check_room() {
    local size
    read -r -a size <<<"$(xs_client_size "$1")"
    ((size[0] >= 793 && size[1] >= 561)) ||
        fail "client area ${size[*]} too small for the sheet without scrolling"
}

click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "click at $2,$3 failed"
}

click_klaar() {
    click_at "$1" $((616 + 75 / 2)) $((528 + 25 / 2))
}

click_opslaan() {
    click_at "$1" $((704 + 75 / 2)) $((520 + 41 / 2))
}

# "OPSLAAN" is the one caption in pure red, so red pixels inside its place
# tell whether the sheet shows it.
# A grab fails now and then while a window goes away; it is tried again.
red_pixels_at_opslaan() {
    local pixels try
    for try in 1 2 3; do
        if pixels=$(import -window "$1" -crop 75x41+704+520 +repage -depth 8 txt:- 2>/dev/null); then
            grep -c '^[0-9]*,[0-9]*: *(255,0,0)' <<<"$pixels" || true
            return 0
        fi
        sleep 0.1
    done
    return 1
}

_opslaan_shows() {
    program_running || return 2
    local count
    count=$(red_pixels_at_opslaan "$1") || return 1
    ((count >= 5))
}

# Types the words into their boxes, moving on with Tab only. Rows are "line
# box text", in line order; the focus starts in line 1, box 1.
fill_in() {
    local current=0 row line box text target keys
    for row in "$@"; do
        read -r line box text <<<"$row"
        # A text with leading blanks keeps them: take it from the row itself.
        text=${row#"$line $box "}
        target=$((6 * (line - 1) + box - 1))
        ((target >= current)) || fail "rows out of line order at $row"
        if ((target > current)); then
            keys=()
            for ((; current < target; ++current)); do
                keys+=(Tab)
            done
            xdotool key --delay 15 "${keys[@]}" || fail "Tab to $line,$box failed"
        fi
        xdotool type --delay 25 -- "$text" || fail "typing '$text' failed"
    done
}

_program_ended() {
    ! xs_alive "$app_pid"
}

await_exit_zero() {
    xs_wait "$limit" "the program to end" _program_ended || fail "program still running"
    local status=0
    wait "$app_pid" || status=$?
    app_pid=
    ((status == 0)) || fail "exit status $status, not 0"
}

check_bytes() {
    local file=$1 expected=$2
    if ! cmp -s "$work/run/$file" "$expected"; then
        xs_log "$file differs from what was expected:"
        diff <(od -c "$expected") <(od -c "$work/run/$file") >&2
        fail "wrong bytes in $file"
    fi
}

# --- the two runs ------------------------------------------------------------

# Leads from the instructions to the sheet; prints the sheet's window id.
open_sheet() {
    local instructions sheet
    await_window instructions "instructions window, maximised and active"
    xdotool key Return || fail "Enter failed"
    await_window sheet "answer sheet, maximised and active" "$instructions"
    xs_wait "$limit" "the instructions to go" _not_visible "$title" "$instructions" ||
        fail "instructions window still shown"
    check_room "$sheet"
    sheet_id=$sheet
}

confirm() {
    local before
    before=$(red_pixels_at_opslaan "$1") || fail "cannot grab the sheet"
    ((before == 0)) || fail "\"OPSLAAN\" shows before \"Klaar\" ($before red pixels)"
    click_klaar "$1"
    xs_wait "$limit" "\"OPSLAAN\" to show" _opslaan_shows "$1" || fail "no \"OPSLAAN\" after \"Klaar\""
}

run_saves() {
    mkdir "$work/run"
    write_answer_key "$work/run/corword.txt"
    printf 'P031\r\n24\r\nV\r\n' >"$work/run/vketres.txt"
    printf 'P030,22,M,40,35,20,10,6,4,\r\n' >"$work/run/ketres.txt"

    start_program
    open_sheet
    # Lower case, blanks, a word beyond its line's set size and one repeated:
    # they score as HUIS BOOM FIETS etc.
    fill_in \
        "1 1 huis" "1 2 Boom" "1 3 fiets" "1 4 kat" \
        "2 1 stoel" "2 2 TAFEL" \
        "3 1  raam" "3 2 de ur" "3 3 KAT" "3 4 hond" "3 5 vis" \
        "7 1 brug" "7 2 trein" "7 3 auto" "7 4 boot" "7 5 vlieg tuig" "7 6 schoen" \
        "10 1 zeep" "10 2 bord" \
        "13 1 druif" "13 2 citroen" "13 3 Druif" \
        "14 6 taart" \
        "15 1 kerk" "15 2 molen"
    confirm "$sheet_id"
    click_opslaan "$sheet_id"
    await_exit_zero

    # Line by line (any position, right position, whole line in order):
    #   1: 3 3 3   2: 2 0 0   3: 5 5 5   7: 6 6 6   10: 2 2 2   13: 2 2 2
    #  14: 1 1 0  15: 2 1 0
    # so 23, 20 and 18; the blocks hold 3+5+6 (lines 1, 3, 7), 2 (line 10)
    # and 2 (line 13).
    printf 'P030,22,M,40,35,20,10,6,4,\r\nP031,24,V,23,20,18,14,2,2,\r\n' >"$work/ketres.expected"
    printf 'P031\r\n24\r\nV\r\n23\r\n20\r\n18\r\n14\r\n2\r\n2\r\n' >"$work/vketres.expected"
    check_bytes ketres.txt "$work/ketres.expected"
    check_bytes vketres.txt "$work/vketres.expected"
}

_error_box_ready() {
    program_running || return 2
    local ids
    ids=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null) || return 1
    _found=
    for id in $ids; do
        [ "$id" = "$sheet_id" ] && continue
        _found=$id
    done
    [ -n "$_found" ] && xs_is_active "$_found"
}

_box_closed() {
    program_running || return 2
    ! xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -qx "$1"
}

run_missing_results_table() {
    mkdir "$work/run"
    write_answer_key "$work/run/corword.txt"
    printf 'P032\r\n25\r\nM\r\n' >"$work/run/vketres.txt"
    cp "$work/run/vketres.txt" "$work/vketres.before"

    start_program
    open_sheet
    fill_in "1 1 huis" "1 2 boom" "1 3  fiets " "2 1 Tafel" "2 2 stoel"
    confirm "$sheet_id"
    click_opslaan "$sheet_id"

    # The box is the one other window, and has the focus.
    xs_wait "$limit" "the error box" _error_box_ready || fail "no error box"
    local box=$_found name
    name=$(xprop -id "$box" WM_NAME 2>/dev/null)
    [[ $name =~ ^WM_NAME\([A-Z0-9_]+\)\ =\ \"woordreeks\"$ ]] ||
        fail "error box caption is not the program's name: $name"
    cmp -s "$work/run/vketres.txt" "$work/vketres.before" || fail "vketres.txt changed by the failed save"
    [ ! -e "$work/run/ketres.txt" ] || fail "the failed save created ketres.txt"

    xdotool key Return || fail "Enter failed"
    xs_wait "$limit" "the error box to close" _box_closed "$box" || fail "error box still shown"
    xs_wait "$limit" "the sheet to be active again" xs_is_active "$sheet_id" ||
        fail "the sheet did not get the focus back"
    _opslaan_shows "$sheet_id" || fail "\"OPSLAAN\" gone after the failed save"

    printf 'P031,24,V,23,20,18,14,2,2,\r\n' >"$work/run/ketres.txt"
    click_opslaan "$sheet_id"
    await_exit_zero

    printf 'P031,24,V,23,20,18,14,2,2,\r\nP032,25,M,5,5,5,5,0,0,\r\n' >"$work/ketres.expected"
    printf 'P032\r\n25\r\nM\r\n5\r\n5\r\n5\r\n5\r\n0\r\n0\r\n' >"$work/vketres.expected"
    check_bytes ketres.txt "$work/ketres.expected"
    check_bytes vketres.txt "$work/vketres.expected"
}

xs_start 1280x800 || fail "no X server"
case $case_name in
saves) run_saves ;;
missing-results-table) run_missing_results_table ;;
*) fail "unknown case $case_name" ;;
esac
xs_log "PASS ($case_name)"
