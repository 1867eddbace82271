# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Helpers for running Windows programs under 64-bit Wine on a private virtual
# screen. Sourced (bash) by scripts/test-windows.sh,
# scripts/screenshot-windows.sh, tests/e2e/sheet_e2e.sh and
# tests/package/check-msi.sh, after scripts/lib/xsession.sh; defines
# functions and starts nothing itself.
#
#   ws_install           installs Wine (64-bit only) and the rest when missing
#   ws_start             xs_start + a fresh Wine prefix in a scratch folder;
#                        sets ws_scratch
#   ws_folder NAME       a folder in the scratch the programs may write
#   ws_copy_programs DIR NAME
#                        a copy of the program folder DIR in the scratch, which
#                        the programs may read
#   ws_can_read PATH     whether the programs' user may read PATH
#   ws_require_readable PATH WHAT ADVICE
#                        says which folder keeps that user from PATH, and what
#                        to change, and fails, when it may not read PATH
#   in_wine CMD...       runs CMD in the Wine environment
#   ws_stop              ends Wine and the screen, removes the scratch
#
# As root Wine opens read-only files for writing, so as root the programs run
# as the unprivileged user woordreeks-wine, made here if missing. That user
# may not enter a folder that only root may (root's home, any mktemp -d
# folder): what it runs must lie elsewhere. Wine drops every QT_* variable on
# the way in; it finds DLLs on WINEPATH.

# shellcheck source=scripts/lib/packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
# shellcheck source=scripts/lib/qt-windows.sh
source "$(dirname "${BASH_SOURCE[0]}")/qt-windows.sh"

ws_qt=$qt_windows_cache
ws_user=woordreeks-wine
ws_scratch=
ws_run_as=()

# 64-bit Wine only: the 32-bit one needs the i386 architecture, whose
# packages would replace core system ones. The cross-build renders the
# programs' icon (librsvg2-bin, icoutils); the package's checks read it and
# the installer's tables back (icoutils' wrestool, msitools' msiinfo).
ws_install() {
    pkg_install wine64 wine g++-mingw-w64-x86-64-posix xvfb openbox x11-utils xdotool imagemagick \
        zip unzip librsvg2-bin icoutils msitools
}

# The programs' user: woordreeks-wine as root, the caller otherwise.
_ws_runner() {
    if [ "$(id -u)" -eq 0 ] && ((${#ws_run_as[@]} == 0)); then
        id "$ws_user" >/dev/null 2>&1 ||
            useradd --system --user-group --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin "$ws_user"
        ws_run_as=(runuser -u "$ws_user" --)
    fi
}

ws_can_read() {
    _ws_runner
    if [ -d "$1" ]; then
        "${ws_run_as[@]}" test -r "$1" -a -x "$1"
    else
        "${ws_run_as[@]}" test -r "$1"
    fi
}

ws_require_readable() {
    local path=$1 what=$2 advice=$3 folder=
    ws_can_read "$path" && return 0
    local closed=$path part
    local -a parts
    IFS=/ read -ra parts <<<"${path#/}"
    unset 'parts[${#parts[@]}-1]'
    for part in "${parts[@]}"; do
        folder+=/$part
        if ! "${ws_run_as[@]}" test -x "$folder"; then
            closed=$folder
            break
        fi
    done
    echo "${0##*/}: $ws_user, the user that runs the Windows programs, may not read" \
        "$what ($path): $closed is closed to it (mode $(stat -c %a "$closed"))." "$advice" >&2
    return 1
}

ws_start() {
    _ws_runner
    ws_scratch=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-wine.XXXXXX")
    chmod 755 "$ws_scratch"
    if ((${#ws_run_as[@]})); then chown "$ws_user:" "$ws_scratch"; fi
    ws_require_readable "$ws_scratch" "its scratch folder" \
        "Set TMPDIR to a folder that others may enter, such as /tmp." || return 1
    xs_start 1280x800 || return 1
    local started=$SECONDS
    in_wine wineboot --init >"$ws_scratch/wineboot.log" 2>&1 || {
        cat "$ws_scratch/wineboot.log" >&2
        return 1
    }
    echo "${0##*/}: Wine prefix ready in $((SECONDS - started)) s"
}

ws_folder() {
    mkdir -p "$ws_scratch/$1"
    if ((${#ws_run_as[@]})); then chown "$ws_user:" "$ws_scratch/$1"; fi
    echo "$ws_scratch/$1"
}

# The copy holds what lies beside the program (the programs it starts, the
# DLLs and the files it reads), not CMake's own folders.
ws_copy_programs() {
    local from=$1 to=$ws_scratch/$2 entry
    # An empty name would make the loop below copy everything under /.
    if [ -z "$from" ] || [ "$from" = / ] || [ ! -d "$from" ]; then
        echo "${0##*/}: no folder of programs to copy: '$from'" >&2
        return 1
    fi
    mkdir -p "$to"
    for entry in "$from"/*; do
        [ -e "$entry" ] || continue
        if [ -d "$entry" ]; then
            case ${entry##*/} in CMakeFiles | *_autogen) continue ;; esac
            [ ! -e "$entry/cmake_install.cmake" ] || continue
        fi
        cp -R "$entry" "$to/" || return 1
    done
    chmod -R a+rX "$to"
    echo "$to"
}

# A clean environment: nothing of the caller's leaks in. No Mono or Gecko:
# their installers would ask. DLLs come from Qt's folder and the mingw-w64
# runtime's; Qt finds its plugins beside its own DLLs.
# A packed program sets ws_self_contained=1 first: then only the DLLs beside
# it count, as on a lab PC.
ws_self_contained=
in_wine() {
    local wine_path='Z:\usr\lib\gcc\x86_64-w64-mingw32\12-posix;Z:\usr\x86_64-w64-mingw32\lib'
    if [ -d "$ws_qt/bin" ]; then wine_path+=";Z:${ws_qt//\//\\}\\bin"; fi
    if [ -n "$ws_self_contained" ]; then wine_path=; fi
    "${ws_run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$ws_scratch" LANG=C.UTF-8 \
        DISPLAY="${DISPLAY:-}" WINEPREFIX="$ws_scratch/prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES='mscoree,mshtml=' WINEPATH="$wine_path" "$@"
}

ws_stop() {
    if [ -n "$ws_scratch" ] && [ -d "$ws_scratch/prefix" ]; then
        in_wine wineserver -k 2>/dev/null || true
    fi
    xs_stop
    if [ -n "$ws_scratch" ]; then
        rm -rf "$ws_scratch"
        ws_scratch=
    fi
}
