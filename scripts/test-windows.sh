#!/usr/bin/env bash
# Runs Windows test programs under Wine on a private virtual screen (Xvfb)
# with the openbox window manager, one Wine process per test program.
#
#   scripts/test-windows.sh TEST.exe...   those programs
#   scripts/test-windows.sh               the smoke tests of
#                                         scripts/windows-smoke, built first
#
# A QtTest program (one that imports Qt6Test.dll) writes its report with
# "-o FILE,txt", the only way its output reaches us from Wine; a GoogleTest
# program's own output is shown as it is. Exits non-zero when any program
# fails or is killed after ${WOORDREEKS_WINE_TIMEOUT:-300} s.
#
# What Wine forces on this: it drops every QT_* variable on the way in, so
# Qt's real Windows platform plugin runs, and it needs a display (without
# one Qt's event loop hangs) and a window manager (without one no window is
# maximised). As root Wine opens read-only files for writing, so as root the
# programs run as the unprivileged user woordreeks-wine, made here if missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=tests/e2e/xsession.sh
source tests/e2e/xsession.sh

qt=${WOORDREEKS_QT_CACHE:-/var/cache/woordreeks/qt-6.4.2-mingw64}
limit=${WOORDREEKS_WINE_TIMEOUT:-300}
wine_user=woordreeks-wine

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
missing=()
for p in wine64 wine g++-mingw-w64-x86-64-posix xvfb openbox x11-utils; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    # 64-bit Wine only: the 32-bit one needs the i386 architecture, whose
    # packages would replace core system ones.
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

if (($# == 0)); then
    prefix_args=()
    [ -e "$qt/.complete" ] && prefix_args=(-DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr)
    cmake -S scripts/windows-smoke -B build-windows-smoke -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${prefix_args[@]}" >/dev/null
    cmake --build build-windows-smoke
    set -- build-windows-smoke/*_test.exe
fi
programs=()
for p in "$@"; do programs+=("$(cd "$(dirname "$p")" && pwd)/$(basename "$p")"); done

run_as=()
if [ "$(id -u)" -eq 0 ]; then
    id "$wine_user" >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$wine_user"
    run_as=(runuser -u "$wine_user" --)
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-wine.XXXXXX")
chmod 755 "$scratch"
cleanup() {
    if [ -d "$scratch/prefix" ]; then
        in_wine wineserver -k 2>/dev/null || true
    fi
    xs_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
if ((${#run_as[@]})); then chown "$wine_user:" "$scratch"; fi

# Wine finds DLLs on WINEPATH: Qt's, and the mingw runtime's. Qt finds its
# plugins beside its own DLLs.
wine_path='Z:\usr\lib\gcc\x86_64-w64-mingw32\12-posix;Z:\usr\x86_64-w64-mingw32\lib'
if [ -d "$qt/bin" ]; then wine_path+=";Z:${qt//\//\\}\\bin"; fi

# A clean environment: nothing of the caller's (QT_* would be dropped anyway)
# leaks into the programs. No Mono or Gecko: their installers would ask.
in_wine() {
    "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$scratch" LANG=C.UTF-8 DISPLAY="${DISPLAY:-}" \
        WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' \
        WINEPATH="$wine_path" "$@"
}

xs_start 1280x800
started=$SECONDS
in_wine wineboot --init >"$scratch/wineboot.log" 2>&1 || {
    cat "$scratch/wineboot.log" >&2
    exit 1
}
echo "test-windows: Wine prefix ready in $((SECONDS - started)) s"

failed=()
for program in "${programs[@]}"; do
    name=$(basename "$program" .exe)
    work=$scratch/$name
    mkdir "$work"
    if ((${#run_as[@]})); then chown "$wine_user:" "$work"; fi
    args=()
    qttest=
    if x86_64-w64-mingw32-objdump -p "$program" | grep -q 'DLL Name: Qt6Test\.dll'; then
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

if ((${#failed[@]})); then
    echo "test-windows: FAILED under Wine: ${failed[*]}" >&2
    exit 1
fi
echo "test-windows: all ${#programs[@]} program(s) passed under Wine"
