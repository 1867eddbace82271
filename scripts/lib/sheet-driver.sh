# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Drives woordreeks through its windows with real key presses and clicks
# (xdotool). Sourced (bash) after xsession.sh, on a screen that xs_start made.
# Every function returns non-zero, after saying why, when the program does
# not get where it should within sd_limit seconds; none of them exits.

sd_limit=20
sd_pid=
sd_sheet=
sd_found=

sd_title='^Woorden ingeven$'

# What starts the program, in its folder: replaces a subshell with it, or at
# least ends with the program's exit status. A Windows program under Wine
# has its own (see sheet_e2e.sh).
sd_launch=xs_exec_qt

# Starts PROGRAM in folder DIR, its output going to LOG.
sd_start() {
    (cd "$2" && "$sd_launch" "$1") >"$3" 2>&1 &
    sd_pid=$!
}

sd_running() {
    xs_alive "$sd_pid" || return 2
}

_sd_ended() {
    ! xs_alive "$sd_pid"
}

# Waits for the program to end; sets sd_status to its exit status.
# shellcheck disable=SC2034 # sd_status is the caller's to read
sd_await_exit() {
    xs_wait "$sd_limit" "the program to end" _sd_ended || return 1
    sd_status=0
    wait "$sd_pid" || sd_status=$?
    sd_pid=
}

# Ends the program if it still runs (SIGTERM ends it without saving).
sd_stop() {
    if xs_alive "$sd_pid"; then
        kill "$sd_pid" 2>/dev/null
        wait "$sd_pid" 2>/dev/null
    fi
    sd_pid=
}

# The one visible window titled "Woorden ingeven" other than $1, once it is
# maximised and has the keyboard focus, in sd_found.
_sd_one_ready_window() {
    sd_running || return 2
    local ids id
    ids=$(xs_visible_windows "$sd_title") || return 1
    sd_found=
    for id in $ids; do
        [ "$id" = "$1" ] && continue
        [ -z "$sd_found" ] || return 1
        sd_found=$id
    done
    [ -n "$sd_found" ] && xs_is_maximised "$sd_found" && xs_is_active "$sd_found"
}

_sd_not_visible() {
    sd_running || return 2
    ! xs_visible_windows "$sd_title" | grep -qx "$1"
}

# Waits for the instructions window; sets sd_instructions.
sd_await_instructions() {
    xs_wait "$sd_limit" "the instructions window, maximised and active" \
        _sd_one_ready_window none || return 1
    sd_instructions=$sd_found
}

# Presses Enter on the instructions and waits for the sheet; sets sd_sheet.
# The click positions below are the layout's, in the sheet's client area, so
# they hold only while that area needs no scroll bars.
sd_open_sheet() {
    xdotool key Return || return 1
    xs_wait "$sd_limit" "the answer sheet, maximised and active" \
        _sd_one_ready_window "$sd_instructions" || return 1
    sd_sheet=$sd_found
    xs_wait "$sd_limit" "the instructions to go" _sd_not_visible "$sd_instructions" || return 1
    local size
    read -r -a size <<<"$(xs_client_size "$sd_sheet")"
    if ((size[0] < 793 || size[1] < 561)); then
        xs_log "the sheet's client area ${size[*]} needs scrolling"
        return 1
    fi
}

# Types words into their boxes, moving on with Tab only. Rows are "line box
# text" in line order; the focus is in line 1, box 1 when the sheet opens.
sd_fill_in() {
    local current=0 row line box text target keys
    for row in "$@"; do
        read -r line box _ <<<"$row"
        # Leading and trailing blanks belong to the text.
        text=${row#"$line $box "}
        # The box's place in line order, which is its place in the Tab order:
        # the formula of BoxIndex in core/TestLayout.h, written again here as
        # the shell cannot call it.
        target=$((6 * (line - 1) + box - 1))
        if ((target < current)); then
            xs_log "rows out of line order at '$row'"
            return 1
        fi
        if ((target > current)); then
            keys=()
            for (( ; current < target; ++current)); do
                keys+=(Tab)
            done
            xdotool key --delay 15 "${keys[@]}" || return 1
        fi
        xdotool type --delay 25 -- "$text" || return 1
    done
}

sd_click() {
    xdotool mousemove --window "$sd_sheet" "$1" "$2" click 1
}

sd_click_klaar() {
    sd_click $((616 + 75 / 2)) $((528 + 25 / 2))
}

sd_click_opslaan() {
    sd_click $((704 + 75 / 2)) $((520 + 41 / 2))
}

# "OPSLAAN" is the one caption in pure red, so the count of red pixels in its
# place tells whether the sheet shows it. A grab fails now and then while a
# window goes away; it is tried again.
sd_red_pixels_at_opslaan() {
    local pixels
    for _ in 1 2 3; do
        if pixels=$(import -window "$sd_sheet" -crop 75x41+704+520 +repage -depth 8 txt:- 2>/dev/null); then
            grep -c '^[0-9]*,[0-9]*: *(255,0,0)' <<<"$pixels" || true
            return 0
        fi
        sleep 0.1
    done
    xs_log "cannot grab the sheet"
    return 1
}

sd_opslaan_shows() {
    sd_running || return 2
    local count
    count=$(sd_red_pixels_at_opslaan) || return 1
    ((count >= 5))
}

# Clicks "Klaar", after checking that "OPSLAAN" is not there yet, and waits
# until it is.
sd_confirm() {
    local before
    before=$(sd_red_pixels_at_opslaan) || return 1
    if ((before != 0)); then
        xs_log "\"OPSLAAN\" shows before \"Klaar\" ($before red pixels)"
        return 1
    fi
    sd_click_klaar || return 1
    xs_wait "$sd_limit" "\"OPSLAAN\" to show after \"Klaar\"" sd_opslaan_shows
}
