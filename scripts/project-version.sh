#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the project's version, read where CMake reads it (the first line of
# debian/changelog, through cmake/ProjectVersion.cmake):
#
#   scripts/project-version.sh            the program's version: 1.0
#   scripts/project-version.sh --debian   the package's version: the same 1.0
#                                         (native: no Debian revision), or
#                                         1.0+dev20261217093000 in the copy
#                                         that a local package build makes
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --debian ]; then
    exec cmake -DDEBIAN=ON -P "$root/cmake/ProjectVersion.cmake"
fi
exec cmake -P "$root/cmake/ProjectVersion.cmake"
