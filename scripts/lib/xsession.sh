# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Helpers for running the program on a private virtual X screen with a real
# window manager. Sourced (bash) by the end-to-end test, the screenshot script
# and the start-up benchmark; it defines functions and starts nothing itself.
#
#   xs_start 1280x800    Xvfb on a free display + openbox; exports DISPLAY
#   xs_stop              ends what xs_start started (safe to call twice)
#   xs_wait SECS WHAT CMD...   polls CMD until it succeeds, or fails after SECS
#   (cd DIR && xs_exec_qt PROGRAM) &   runs a Qt program on the screen
#
# Callers trap EXIT to call xs_stop, so that no server outlives them.

xs_dir=
xs_xvfb_pid=
xs_wm_pid=

xs_log() {
    echo "${0##*/}: $*" >&2
}

# Polls every 50 ms. Returns 1 (and says what it waited for) once SECS have
# passed without the command succeeding, or at once when the command returns
# 2, which means that the awaited thing can no longer happen.
xs_wait() {
    local limit=$1 what=$2 rc
    shift 2
    local start=${EPOCHREALTIME/./}
    local deadline=$((start + limit * 1000000))
    while :; do
        "$@"
        rc=$?
        if ((rc == 0)); then
            return 0
        fi
        if ((rc == 2)); then
            xs_log "gave up waiting for ${what}"
            return 1
        fi
        if ((${EPOCHREALTIME/./} >= deadline)); then
            xs_log "timed out after ${limit} s waiting for ${what}"
            return 1
        fi
        sleep 0.05
    done
}

xs_alive() {
    [ -n "$1" ] && kill -0 "$1" 2>/dev/null
}

_xs_server_up() {
    xs_alive "$xs_xvfb_pid" || return 2
    xprop -display "$1" -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

_xs_wm_running() {
    xs_alive "$xs_wm_pid" || {
        xs_log "openbox ended early:"
        cat "$xs_dir/openbox.log" >&2
        return 2
    }
    [ -e "$xs_dir/wm-ready" ]
}

# Starts Xvfb at the given size on a free display and openbox on it, and waits
# until both serve. The window manager gets an empty configuration folder, so
# a user's own openbox set-up changes nothing.
#
# The display is picked here rather than with Xvfb's -displayfd: servers that
# start and stop side by side (parallel tests) could end up answering on one
# number that way. A display counts as free when no server holds its lock
# file, and the pick is serialised between our own scripts with flock until
# the new server answers; Xvfb's own lock refuses a number taken meanwhile.
# The flock file is the user's own: in /tmp, one user may not open another's
# file (the sticky bit, and Linux's protected_regular), so a shared one
# would lock out every user but the one who made it. Between users, Xvfb's
# own lock is the guard.
xs_start() {
    local size=${1:-1280x800} n display lock=
    local lock_file=/tmp/woordreeks-xvfb.$EUID.lock
    xs_dir=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-x.XXXXXX")
    mkdir -m 700 "$xs_dir/runtime" "$xs_dir/config" "$xs_dir/cache"
    if ! exec {lock}>>"$lock_file"; then
        xs_log "could not open $lock_file"
        return 1
    fi
    if ! flock -w 60 "$lock"; then
        xs_log "could not take $lock_file"
        exec {lock}>&-
        return 1
    fi
    for ((n = 20; n < 100; ++n)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        display=:$n
        # The server must not inherit the lock, or it would hold it for life.
        Xvfb "$display" -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset \
            >"$xs_dir/xvfb.log" 2>&1 {lock}>&- &
        xs_xvfb_pid=$!
        if xs_wait 20 "Xvfb on $display" _xs_server_up "$display"; then
            break
        fi
        # Taken after all, or broken: try the next number.
        if xs_alive "$xs_xvfb_pid"; then
            kill "$xs_xvfb_pid" 2>/dev/null
        fi
        wait "$xs_xvfb_pid" 2>/dev/null
        xs_xvfb_pid=
    done
    exec {lock}>&-
    if [ -z "$xs_xvfb_pid" ]; then
        xs_log "no X server could be started:"
        cat "$xs_dir/xvfb.log" >&2
        return 1
    fi
    DISPLAY=$display
    export DISPLAY
    # openbox announces itself on the root window well before it is ready: a
    # window mapped in between is never managed, and never shown. Its startup
    # command runs once it manages windows.
    XDG_CONFIG_HOME=$xs_dir/config XDG_CACHE_HOME=$xs_dir/cache \
        openbox --sm-disable --startup "touch '$xs_dir/wm-ready'" >"$xs_dir/openbox.log" 2>&1 &
    xs_wm_pid=$!
    xs_wait 20 "openbox to manage the screen" _xs_wm_running || return 1
}

xs_stop() {
    local pid
    for pid in "$xs_wm_pid" "$xs_xvfb_pid"; do
        if xs_alive "$pid"; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    xs_wm_pid=
    xs_xvfb_pid=
    if [ -n "$xs_dir" ]; then
        rm -rf "$xs_dir"
        xs_dir=
    fi
}

# Replaces the calling (sub)shell with a Qt program on this screen: the X
# platform, no input method (which would hold keys back), no scaling of our
# own, and a private runtime folder. Call it in a subshell started with &, so
# that $! is the program itself.
xs_exec_qt() {
    exec env -u QT_IM_MODULE -u XMODIFIERS -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
        -u QT_ENABLE_HIGHDPI_SCALING -u WAYLAND_DISPLAY \
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$xs_dir/runtime" "$@"
}

# Ids of the mapped windows whose title matches the extended regex.
xs_visible_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null
}

xs_is_active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

xs_is_maximised() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || return 1
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}

# "WIDTH HEIGHT" of a window's client area.
xs_client_size() {
    xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Grabs the whole screen into a PNG, without a time stamp in it. A window
# that goes away while the grab walks the window tree makes it fail, so it is
# tried a few times.
xs_screenshot() {
    local file=$1
    for _ in 1 2 3 4 5; do
        if import -window root -strip "$file" 2>/dev/null; then
            return 0
        fi
        sleep 0.2
    done
    xs_log "could not grab the screen into $file"
    return 1
}
