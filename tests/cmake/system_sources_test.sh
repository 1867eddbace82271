#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# woordreeks_system_sources (cmake/SystemSources.cmake) on a small fixture
# project: the host's files and libraries go to the target, the other
# system's do not, and a file missing from either list, or a word the
# helper does not know, stops the configure with the file or word named.
#
#   system_sources_test.sh CMAKE ROOT
set -euo pipefail
cmake=$1
root=$2
fixture=$root/tests/cmake/system-sources
tmp=$(mktemp -d "${TMPDIR:-/tmp}/system-sources-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Each case: its name | the helper's arguments (a CMake list) | ok or error |
# text the output must hold | text it must not hold.
n=0
while IFS='|' read -r name call outcome expect refuse; do
    [ -n "$name" ] || continue
    n=$((n + 1))
    rc=0
    out=$("$cmake" -S "$fixture" -B "$tmp/$n" -DWOORDREEKS_ROOT="$root" "-DCALL=$call" 2>&1) || rc=$?
    if [ "$outcome" = ok ] && ((rc != 0)); then
        fail "$name: the configure failed: $out"
        continue
    fi
    if [ "$outcome" = error ] && ((rc == 0)); then
        fail "$name: the configure succeeded: $out"
        continue
    fi
    expect=${expect//FIXTURE/$fixture}
    # CMake wraps long error lines; the text is looked for unwrapped.
    flat=$(tr -s '\n ' '  ' <<<"$out")
    [[ $flat == *"$expect"* ]] || fail "$name: no \"$expect\" in: $out"
    if [ -n "$refuse" ] && [[ $flat == *"$refuse"* ]]; then
        fail "$name: \"$refuse\" in: $out"
    fi
done <<'EOF_CASES'
the host's files and libraries|POSIX;Only.cpp;Both.cpp;WINDOWS;Only.cpp;Both.cpp;POSIX_LIBRARIES;m;WINDOWS_LIBRARIES;shell32|ok|sources: Portable.cpp;posix/Only.cpp;posix/Both.cpp -- libraries: m|windows/
the files in a subfolder|IN;support;POSIX;Helper.cpp|ok|sources: Portable.cpp;support/posix/Helper.cpp -- libraries: libraries-NOTFOUND|windows/
a Windows file that is not there|POSIX;Only.cpp;WINDOWS;Gone.cpp|error|woordreeks_system_sources(fixture): no FIXTURE/windows/Gone.cpp|
a POSIX file that is not there|POSIX;Gone.cpp;WINDOWS;Only.cpp|error|woordreeks_system_sources(fixture): no FIXTURE/posix/Gone.cpp|
a word before the first keyword|Only.cpp;POSIX;Only.cpp|error|woordreeks_system_sources(fixture): unknown arguments Only.cpp|
a keyword the helper does not know|POSIX;Only.cpp;MACOS;Only.cpp|error|woordreeks_system_sources(fixture): MACOS is no file name; the keywords are IN, POSIX|
EOF_CASES

if ((failures)); then
    echo "system_sources_test: $failures failure(s)" >&2
    exit 1
fi
echo "system_sources_test: $n cases passed"
