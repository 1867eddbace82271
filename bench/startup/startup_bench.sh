#!/usr/bin/env bash
# Runs startup_bench on a private virtual screen (Xvfb, 1280 x 800) with the
# openbox window manager: start to first window and peak memory of woordreeks
# against a minimal Qt program that shows one maximised window.
#
#   bench/startup/startup_bench.sh [BUILD_DIR] [ROUNDS]     (default: build 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-15}
# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"

for binary in app/woordreeks bench/startup/startup_baseline bench/startup/startup_bench; do
    [ -x "$build/$binary" ] || {
        xs_log "$build/$binary is missing; build it with:"
        xs_log "  cmake --build $build --target woordreeks startup_baseline startup_bench"
        exit 1
    }
done

trap xs_stop EXIT
trap 'exit 143' TERM INT HUP
xs_start 1280x800
# Both programs inherit the same Qt environment from the measuring program.
(xs_exec_qt "$build/bench/startup/startup_bench" "$build/app/woordreeks" \
    "$build/bench/startup/startup_baseline" "$rounds")
