#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the project's version, read where CMake reads it (the first line of
# debian/changelog, through cmake/ProjectVersion.cmake):
#
#   scripts/project-version.sh            the program's version: 1.0
#   scripts/project-version.sh --debian   the package's version: 1.0-1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --debian ]; then
    exec cmake -DDEBIAN=ON -P "$root/cmake/ProjectVersion.cmake"
fi
exec cmake -P "$root/cmake/ProjectVersion.cmake"
