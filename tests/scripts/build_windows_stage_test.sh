#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the staging step of scripts/build-windows.sh, on fake build
# folders: a rebuild after a version change, when the build folder still
# holds the stage of the version before (which once copied that stage's
# programs in again: "cp: will not overwrite just-created ..."), a rebuild of
# the same version, and the refusals. Needs no Windows build.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/build-windows-stage-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=scripts/build-windows.sh
source "$root/scripts/build-windows.sh"

# A build folder as CMake leaves it: the programs, and an .exe of CMake's
# own compiler checks, which is no program.
make_build() {
    local build=$1 text=$2
    mkdir -p "$build/app/CMakeFiles/CMakeScratch"
    for program in Woordreeks.exe woordreeks-check.exe woordreeks-export.exe; do
        echo "$program $text" >"$build/app/$program"
    done
    echo compiler-check >"$build/app/CMakeFiles/CMakeScratch/a.exe"
}

# The names and contents of the files in a stage, one a line.
stage_listing() {
    (cd "$1" && find . -type f | LC_ALL=C sort | while read -r f; do echo "$f: $(cat "$f")"; done)
}

expected_listing() {
    local text=$1
    for program in Woordreeks.exe woordreeks-check.exe woordreeks-export.exe; do
        echo "./$program: $program $text"
    done | LC_ALL=C sort
}

# --- A rebuild after a version change: the stage of 1.0 is still there, in
# the place of this script's, and in the place of the script before it.
build=$tmp/version-change
make_build "$build" 1.0
stage_programs "$build" "$build/stage/Woordreeks-1.0-windows-x64" ||
    fail "the first build of 1.0 could not be staged"
mkdir -p "$build/Woordreeks-0.9-windows-x64"
cp "$build/app/Woordreeks.exe" "$build/Woordreeks-0.9-windows-x64/"
make_build "$build" 1.1
if stage_programs "$build" "$build/stage/Woordreeks-1.1-windows-x64" 2>"$tmp/err"; then
    [ "$(stage_listing "$build/stage/Woordreeks-1.1-windows-x64")" = "$(expected_listing 1.1)" ] ||
        fail "after a version change the stage holds: $(stage_listing "$build/stage/Woordreeks-1.1-windows-x64")"
    [ "$(ls "$build/stage")" = Woordreeks-1.1-windows-x64 ] ||
        fail "the stage of 1.0 was kept beside the stage of 1.1: $(ls "$build/stage")"
    [ ! -e "$build/Woordreeks-0.9-windows-x64" ] || fail "the old-style stage of 0.9 was kept"
else
    fail "a rebuild after a version change failed: $(cat "$tmp/err")"
fi

# --- The same version built again.
if stage_programs "$build" "$build/stage/Woordreeks-1.1-windows-x64" 2>"$tmp/err"; then
    [ "$(stage_listing "$build/stage/Woordreeks-1.1-windows-x64")" = "$(expected_listing 1.1)" ] ||
        fail "after a rebuild the stage holds: $(stage_listing "$build/stage/Woordreeks-1.1-windows-x64")"
else
    fail "a rebuild of the same version failed: $(cat "$tmp/err")"
fi

# --- Refusals: two programs that one folder on Windows cannot hold apart,
# and a build without any.
build=$tmp/two-of-a-name
make_build "$build" 1.0
mkdir -p "$build/tools"
echo other >"$build/tools/WOORDREEKS-CHECK.EXE"
if stage_programs "$build" "$build/stage/x" 2>"$tmp/err"; then
    fail "two programs named woordreeks-check.exe were staged"
else
    grep -q "two programs named" "$tmp/err" || fail "two of a name, but it says: $(cat "$tmp/err")"
fi
mkdir -p "$tmp/empty"
if stage_programs "$tmp/empty" "$tmp/empty/stage/x" 2>"$tmp/err"; then
    fail "a build without programs was staged"
else
    grep -q "made no .exe" "$tmp/err" || fail "no programs, but it says: $(cat "$tmp/err")"
fi

if ((failures)); then
    echo "build_windows_stage_test: $failures failure(s)" >&2
    exit 1
fi
echo "build_windows_stage_test: passed"
