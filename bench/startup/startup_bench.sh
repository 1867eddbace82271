#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs startup_bench on a private virtual screen (Xvfb, 1280 x 800) with the
# openbox window manager and a session bus of its own (dbus-run-session), as
# on a desktop: start to first window, start to painted instructions and peak
# memory of woordreeks against the yardstick, a program that shows the same
# instructions window and nothing else, and the start to first window of a
# minimal Qt program that shows one empty maximised window.
#
#   bench/startup/startup_bench.sh [BUILD_DIR] [ROUNDS] [LABEL=PROGRAM...]
#
# BUILD_DIR defaults to build, ROUNDS to 15; further programs (another build
# of woordreeks, say) are measured in the same turns.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-15}
shift $(($# < 2 ? $# : 2))
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"

for binary in app/woordreeks bench/startup/startup_instructions_only \
    bench/startup/startup_baseline bench/startup/startup_bench; do
    [ -x "$build/$binary" ] || {
        xs_log "$build/$binary is missing; build it with:"
        xs_log "  cmake --build $build --target woordreeks startup_instructions_only startup_baseline startup_bench"
        exit 1
    }
done
command -v dbus-run-session >/dev/null || {
    xs_log "dbus-run-session is missing (Debian package dbus-daemon)"
    exit 1
}

trap xs_stop EXIT
trap 'exit 143' TERM INT HUP
xs_start 1280x800
# All programs inherit the same Qt environment and bus from the measuring
# program.
(xs_exec_qt dbus-run-session -- "$build/bench/startup/startup_bench" --rounds "$rounds" \
    "instructions only=$build/bench/startup/startup_instructions_only" \
    "woordreeks=$build/app/woordreeks" \
    "empty window=$build/bench/startup/startup_baseline" "$@")
