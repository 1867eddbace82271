#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (Debian 12), builds the program and its two tools
# (build/app/woordreeks, woordreeks-check and woordreeks-export), and starts
# the program.
#
#   ./run.sh            start in a fresh build/demo/, seeded from examples/
#   ./run.sh DIR        start in DIR, which holds (or lacks) the work files
#   ./run.sh --xvfb ... the same on a private virtual screen (a free display,
#                       96 dpi) with a window manager, for a machine without a
#                       display; run.sh prints the display; grab a screenshot with:
#                       DISPLAY=:N import -window root shot.png
#
# Without DIR the program runs on a demo in build/demo/, which is wiped and
# seeded afresh from examples/ at every start: keep no real data there.
#
# The program reads and appends to corword.txt, vketres.txt and ketres.txt in
# the directory it runs in, and only when "OPSLAAN" is pressed.
set -euo pipefail
caller_dir=$(pwd)
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then
  use_xvfb=1
  shift
fi

./scripts/install-deps.sh --run

build_dir=${WOORDREEKS_BUILD_DIR:-build}
# The program only: no tests, so no test framework is needed.
cmake --preset run -B "$build_dir"
cmake --build "$build_dir" -j "$(nproc)" --target woordreeks woordreeks-check woordreeks-export
program="$root/$build_dir/app/woordreeks"

if [ $# -ge 1 ]; then
  # A relative DIR is meant from where run.sh was called, not from the repository.
  case $1 in
    /*) work_dir=$1 ;;
    *) work_dir="$caller_dir/$1" ;;
  esac
  if [ ! -d "$work_dir" ]; then
    echo "run.sh: $work_dir is not a directory" >&2
    exit 2
  fi
else
  work_dir="$root/$build_dir/demo"
  rm -rf "$work_dir"
  mkdir -p "$work_dir"
  cp examples/corword.txt examples/vketres.txt examples/ketres.txt "$work_dir/"
fi

if [ "$use_xvfb" = 1 ]; then
  # The same server and window manager set-up as the end-to-end tests: a free
  # display, and a wait until both really serve rather than a fixed sleep.
  # shellcheck source=scripts/lib/xsession.sh
  source "$root/scripts/lib/xsession.sh"
  trap xs_stop EXIT
  xs_start 1280x1024 || exit 1
  echo "run.sh: running on virtual display $DISPLAY"
  echo "run.sh: starting in $work_dir"
  cd "$work_dir"
  # Not exec'd: the trap must still end the server when the program ends.
  (xs_exec_qt "$program")
  exit $?
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set), so the window cannot be shown." >&2
  echo "run.sh: run it from a desktop session, or use ./run.sh --xvfb for a virtual screen." >&2
  exit 1
fi

echo "run.sh: starting in $work_dir"
cd "$work_dir"
"$program"
