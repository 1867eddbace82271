#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and starts the program.
#
#   ./run.sh            start in a fresh build/demo/, seeded from examples/
#   ./run.sh DIR        start in DIR, which holds (or lacks) the work files
#   ./run.sh --xvfb ... the same on a private virtual screen with a window
#                       manager, for a machine without a display; take a look
#                       with: DISPLAY=:99 import -window root shot.png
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

./scripts/install-deps.sh

build_dir=${WOORDREEKS_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)" --target woordreeks woordreeks-check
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
  export DISPLAY=:99
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp &
  xvfb_pid=$!
  openbox_pid=
  # The window manager first, so that it does not see its display vanish.
  trap 'kill "$openbox_pid" 2>/dev/null; wait "$openbox_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null || true' EXIT
  sleep 1
  openbox &
  openbox_pid=$!
  sleep 1
  echo "run.sh: running on virtual display $DISPLAY"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY is not set), so the window cannot be shown." >&2
  echo "run.sh: run it from a desktop session, or use ./run.sh --xvfb for a virtual screen." >&2
  exit 1
fi

echo "run.sh: starting in $work_dir"
cd "$work_dir"
"$program"
