#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Windows test programs under Wine on a private virtual screen (Xvfb)
# with the openbox window manager, one Wine process per test program.
#
#   scripts/test-windows.sh TEST.exe...   those programs
#   scripts/test-windows.sh               every test program of the project
#                                         and the smoke tests of
#                                         scripts/windows-smoke, built first;
#                                         then the zip (scripts/build-windows.sh)
#                                         and, on Woordreeks.exe unpacked from
#                                         it, the end-to-end cases of
#                                         tests/e2e/sheet_e2e.sh
#
# A QtTest program (one that imports Qt6Test.dll) writes its report with
# "-o FILE,txt", the only way its output reaches us from Wine; a GoogleTest
# program's own output is shown as it is. Exits non-zero when any program
# fails or is killed after ${WOORDREEKS_WINE_TIMEOUT:-300} s.
#
# Wine needs the display even for tests without windows (without one Qt's
# event loop hangs) and the window manager (without one no window is
# maximised); Wine drops QT_* variables, so Qt's real Windows platform plugin
# runs. See scripts/lib/wine-session.sh for the user and the environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=scripts/lib/xsession.sh
source scripts/lib/xsession.sh
# shellcheck source=scripts/lib/wine-session.sh
source scripts/lib/wine-session.sh

limit=${WOORDREEKS_WINE_TIMEOUT:-300}
e2e_cases=()
ws_install
if [ -e "$ws_qt/bin" ]; then
    ws_require_readable "$ws_qt/bin/Qt6Core.dll" "the Qt for Windows" \
        "Give WOORDREEKS_QT_CACHE a folder that others may enter, or open that folder to them." ||
        exit 1
fi

if (($# == 0)); then
    # The whole suite: every test program of the project, cross-built against
    # the Qt for Windows, and the smoke tests of the Wine set-up itself.
    if [ ! -e "$ws_qt/.complete" ]; then
        echo "test-windows: no Qt for Windows in $ws_qt (scripts/build-qt-windows.sh)" >&2
        exit 1
    fi
    cmake --preset windows-tests >/dev/null
    cmake --build build-windows-tests -j "$(nproc)"
    # The cross-built tests say what they are, as the Linux build's do.
    python3 tests/labels_test.py ctest build-windows-tests
    (cd scripts/windows-smoke && cmake --preset windows-smoke >/dev/null)
    cmake --build build-windows-smoke
    mapfile -t suite < <(find build-windows-tests/tests -name '*_test.exe' -o -name '*_tests.exe' | sort)
    set -- "${suite[@]}" build-windows-smoke/*_test.exe
    # The build's output goes on to stderr as it comes (a tee to /dev/stderr
    # would reopen, and truncate, a log file there).
    zip_file=$(scripts/build-windows.sh | tee >(cat >&2) | sed -n 's/^build-windows: \(.*\.zip\) (.*/\1/p')
    [ -f "$zip_file" ] || {
        echo "test-windows: scripts/build-windows.sh made no zip" >&2
        exit 1
    }
    e2e_cases=(saves missing-results-table)
    # The study's page is compared with the Linux build's, made by these.
    cmake --preset dev >/dev/null
    cmake --build --preset dev --target woordreeks-export write_study_folders
fi
programs=()
for p in "$@"; do
    # A program that is not there would leave its folder's name empty, and
    # the copy below would then take the whole file system from /.
    [ -f "$p" ] || {
        echo "test-windows: no program $p" >&2
        exit 2
    }
    programs+=("$(cd "$(dirname "$p")" && pwd)/$(basename "$p")")
done

trap ws_stop EXIT
trap 'exit 143' TERM INT HUP
ws_start
# The programs' user may not enter the clone: each program runs from a copy
# of its folder in the scratch.
declare -A copied=()
for i in "${!programs[@]}"; do
    dir=$(dirname "${programs[i]}")
    [ -n "${copied[$dir]:-}" ] || copied[$dir]=$(ws_copy_programs "$dir" "programs/${#copied[@]}")
    programs[i]=${copied[$dir]}/$(basename "${programs[i]}")
done

failed=()
for program in "${programs[@]}"; do
    name=$(basename "$program" .exe)
    work=$(ws_folder "$name")
    args=()
    qttest=
    # grep reads it all: with -q it would stop early, and objdump's broken pipe
    # fail the pipeline.
    if x86_64-w64-mingw32-objdump -p "$program" | grep 'DLL Name: Qt6Test\.dll' >/dev/null; then
        qttest=1
        args=(-o "$name.txt,txt")
    fi
    echo "== $name (under Wine)"
    started=$SECONDS
    rc=0
    (cd "$work" && in_wine timeout --kill-after=10 "$limit" wine "$program" "${args[@]}") || rc=$?
    if [ -n "$qttest" ]; then
        cat "$work/$name.txt" 2>/dev/null || echo "test-windows: $name wrote no report"
    fi
    echo "== $name: status $rc, $((SECONDS - started)) s"
    ((rc == 0)) || failed+=("$name")
done

ws_stop

# The program as a lab gets it: unpacked from the zip, with nothing but what
# lies beside it. Each case starts its own screen and Wine.
if ((${#e2e_cases[@]})); then
    unpacked=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-zip.XXXXXX")
    trap 'rm -rf "$unpacked"' EXIT
    chmod 755 "$unpacked"
    unzip -q "$zip_file" -d "$unpacked"
    exe=$(find "$unpacked" -maxdepth 2 -name Woordreeks.exe)
    [ -f "$exe" ] || {
        echo "test-windows: no Woordreeks.exe in $zip_file" >&2
        exit 1
    }
    for case_name in "${e2e_cases[@]}"; do
        echo "== end-to-end $case_name (under Wine, from the zip)"
        started=$SECONDS
        rc=0
        timeout --kill-after=10 "$limit" bash tests/e2e/sheet_e2e.sh "$exe" "$case_name" || rc=$?
        echo "== end-to-end $case_name: status $rc, $((SECONDS - started)) s"
        ((rc == 0)) || failed+=("e2e-$case_name")
    done
    bash tests/package/check-msi.sh "${zip_file%-windows-x64.zip}-x64.msi" || failed+=(msi)
    echo "== the study's page from the Windows build, byte for byte the Linux one's"
    bash tests/export/report_same_bytes.sh build/tests/export/write_study_folders \
        build/app/woordreeks-export build-windows-tests/app/woordreeks-export.exe ||
        failed+=(report-same-bytes)
fi

if ((${#failed[@]})); then
    echo "test-windows: FAILED under Wine: ${failed[*]}" >&2
    exit 1
fi
echo "test-windows: all ${#programs[@]} program(s) and ${#e2e_cases[@]} end-to-end case(s)" \
    "passed under Wine"
