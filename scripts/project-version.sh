# SPDX-License-Identifier: GPL-3.0-or-later
# The project's version for shell scripts, as CMake has it: PROJECT_VERSION
# of the top-level project, which a configured build folder keeps in its
# cache. Sourced (bash); defines a function and runs nothing itself.
#
#   project_version BUILD_DIR   prints the version, or says why it cannot
project_version() {
    local version
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt" 2>/dev/null)
    if [ -z "$version" ]; then
        echo "${0##*/}: no project version in $1/CMakeCache.txt (is the folder configured?)" >&2
        return 1
    fi
    echo "$version"
}
