#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows once, with mingw-w64, from Debian's own source
# of the Qt that qt6-base-dev installs, so that the host's moc, rcc and uic
# serve the cross build. The result is a shared Qt (its DLLs go beside
# Woordreeks.exe) with Core, Gui, Widgets and Test only.
#
#   scripts/build-qt-windows.sh [--archive FILE] [--dry-run]
#   scripts/build-qt-windows.sh --fingerprint
#
# Installs into the folder that scripts/lib/qt-windows.sh names
# (WOORDREEKS_QT_CACHE moves it), which outlives the worktree. Its stamp file .complete is written
# only once the install has finished, and carries the fingerprint (sha256) of
# what was built: the Qt source package's version, every configure option
# and the toolchain file's content, nothing of the machine (--fingerprint
# prints that text). A cache whose .complete holds the current fingerprint is
# used as it is; any other is replaced.
#
# With an archive (--archive FILE, or WOORDREEKS_QT_ARCHIVE=FILE), a tar.xz
# of such a cache folder, the cache is restored from it in seconds, provided
# its .complete carries the current fingerprint, or its sha256 is in the
# table of known archives below with the current fingerprint. Any other
# archive is refused, and Qt is built from source.
#
# A build from source takes about 35 minutes on 2 cores. The sources and the
# build tree live in ${WOORDREEKS_QT_WORK:-/var/tmp/woordreeks-qt-build},
# which is removed after a complete install; a run that was stopped goes on
# from the build tree it left (remove that folder to start afresh).
#
# --dry-run says whether the cache would be used, restored or built, checks
# the archive all the same (unpacked into TMPDIR), and changes nothing.
#
# Needs root (or sudo) for apt: it adds a deb-src entry for the configured
# Debian mirror and installs the cross compilers when they are missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=scripts/lib/packages.sh
source "$root/scripts/lib/packages.sh"
# shellcheck source=scripts/lib/qt-windows.sh
source "$root/scripts/lib/qt-windows.sh"

qt_version=$qt_windows_version
cache=$qt_windows_cache
work=${WOORDREEKS_QT_WORK:-/var/tmp/woordreeks-qt-build}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Every configure option but the two that name folders of this machine (the
# install prefix and the toolchain file, which enters the fingerprint by its
# content). An archive in the table below was made with exactly these: change
# one and the fingerprint changes, so that no archive made before is taken.
#
# OpenGL goes with dynamic OpenGL: with only the feature off, dynamicgl
# stays on and Qt 6.4's Windows platform plugin does not compile
# (QOpenGLStaticContext undeclared). Tablet support needs
# src/3rdparty/wintab, which Debian's source leaves
# out. Qt 6.4's Windows platform plugin links only with DirectWrite 3 and
# Direct2D both on or both off (both off: Direct2D is a second paint engine
# the windows do not need). ICU, glib and the system libraries found would
# be the host's, so the bundled copies are taken instead.
configure_options=(
    -GNinja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# Archives made before .complete carried a fingerprint, known by their
# sha256, each with the fingerprint of what it was made with.
known_archives=(
    # qt-6.4.2-mingw64.tar.xz, made by this script at eab8cfa (Qt
    # 6.4.2+dfsg-10), its toolchain line cleared by hand.
    "2a9399a3090bebb8a109763472663e406172d0be66cfc0dab75f40f159b7d4dc d6b48db618b0b28ee810353d8ec376ea80762156154f7c82db096fafed1ba6d9"
)

# What Qt's qt.toolchain.cmake says of the toolchain file it was configured
# with, once cleared: a path there would be the building machine's, and a
# project that passes its own toolchain file (as ours do) needs none.
cleared_toolchain_line='set(__qt_initially_configured_toolchain_file "")'

# Files without which a folder is no usable cache.
cache_files=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
    plugins/platforms/qwindows.dll lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6/qt.toolchain.cmake
    licenses/copyright.debian.txt)


say() {
    echo "build-qt-windows: $*"
}

fail() {
    echo "build-qt-windows: $*" >&2
    exit 1
}

# The Qt source package and version that the host's Qt tools come from, as
# in qt6-base=6.4.2+dfsg-10.
qt_source_package() {
    dpkg-query -W -f='${source:Package}=${source:Version}' qt6-base-dev
}

# The text the fingerprint is taken of, one item a line. The toolchain file
# counts by the lines CMake acts on: comments (whole lines starting with #)
# and blank lines are left out, so is its path.
fingerprint_text() {
    echo "$qt_source"
    printf '%s\n' "${configure_options[@]}"
    sed -e 's/^[[:space:]]*#.*//' -e 's/[[:space:]]*$//' "$toolchain" | grep -v '^$' |
        sed 's/^/toolchain: /'
}

fingerprint() {
    fingerprint_text | sha256sum | cut -d' ' -f1
}

# The fingerprint a .complete records (the last one if several), or nothing.
recorded_fingerprint() {
    sed -n 's/^fingerprint //p' "$1" 2>/dev/null | tail -n 1
}

# The files of a folder that name this clone, by its path as given or as
# resolved.
files_naming_clone() {
    local real rc=0
    real=$(cd "$root" && pwd -P)
    grep -rlF -e "$root/" -e "$real/" "$1" || rc=$?
    ((rc <= 1))
}

# Checks an install or an unpacked archive, clears the toolchain path Qt
# recorded, and writes .complete with the given lines and the fingerprint.
# Refuses (status 1, saying why) a folder that lacks a file, or that still
# names this clone anywhere: such a cache would be of this machine only.
seal() {
    local dir=$1 f named
    shift
    for f in "${cache_files[@]}"; do
        [ -e "$dir/$f" ] || {
            say "$dir lacks $f" >&2
            return 1
        }
    done
    local qt_toolchain=$dir/lib/cmake/Qt6/qt.toolchain.cmake
    sed -i 's|^set(__qt_initially_configured_toolchain_file ".*")$|'"$cleared_toolchain_line"'|' \
        "$qt_toolchain" || return 1
    grep -qxF "$cleared_toolchain_line" "$qt_toolchain" || {
        say "$qt_toolchain has no line $cleared_toolchain_line" >&2
        return 1
    }
    named=$(files_naming_clone "$dir") || return 1
    if [ -n "$named" ]; then
        say "these files name the clone's folder $root, so the cache would be of this machine only:" >&2
        printf '    %s\n' "${named//$'\n'/$'\n'    }" >&2
        return 1
    fi
    printf '%s\n' "$@" "fingerprint $fp" >"$dir/.complete.new" || return 1
    mv "$dir/.complete.new" "$dir/.complete"
}

# Whether an archive whose .complete is $1 and whose sha256 is $2 holds what
# this script builds; says why not.
archive_matches() {
    local stamp=$1 sum=$2 recorded entry
    recorded=$(recorded_fingerprint "$stamp")
    if [ -n "$recorded" ]; then
        [ "$recorded" = "$fp" ] && return 0
        say "refusing the archive: its .complete carries fingerprint $recorded," \
            "this script builds fingerprint $fp"
        return 1
    fi
    for entry in "${known_archives[@]}"; do
        if [ "${entry%% *}" = "$sum" ]; then
            [ "${entry#* }" = "$fp" ] && return 0
            say "refusing the archive: it is known (sha256 $sum) as made with fingerprint" \
                "${entry#* }, this script builds fingerprint $fp"
            return 1
        fi
    done
    say "refusing the archive: its .complete carries no fingerprint, and its sha256 $sum" \
        "is not among the archives this script knows"
    return 1
}

# Restores the cache from an archive; sets restored when it did. The archive
# is unpacked beside the cache (so that the last step is a rename on one file
# system), checked and sealed there, and only then put in the cache's place:
# a stopped restore leaves a folder named *.restore.*, never one that looks
# like a cache. An archive that is refused leaves restored empty, and the
# reason said.
restore() {
    local archive=$1 started=${EPOCHREALTIME/./} sum unpacked top lines
    say "checking $archive (sha256, then unpacked)"
    sum=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ -n "$dry_run" ]; then
        unpacked=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-qt-restore.XXXXXX")
    else
        "${pkg_sudo[@]}" mkdir -p "$(dirname "$cache")"
        # Left by a restore that was killed; only the lock's holder makes them.
        "${pkg_sudo[@]}" rm -rf "$cache".restore.*
        unpacked=$("${pkg_sudo[@]}" mktemp -d "$cache.restore.XXXXXX")
        if ((${#pkg_sudo[@]})); then "${pkg_sudo[@]}" chown "$(id -u):$(id -g)" "$unpacked"; fi
    fi
    restore_leftover=$unpacked
    if ! tar -xJf "$archive" -C "$unpacked"; then
        say "refusing the archive: tar could not unpack it"
        return 0
    fi
    # One folder, whatever its name: the cache's own name is ours to give.
    mapfile -t top < <(find "$unpacked" -mindepth 1 -maxdepth 1)
    if ((${#top[@]} != 1)) || [ ! -d "${top[0]}" ] || [ ! -f "${top[0]}/.complete" ]; then
        say "refusing the archive: it does not hold one folder with a .complete"
        return 0
    fi
    archive_matches "${top[0]}/.complete" "$sum" || return 0
    # The archive's own lines, without an older fingerprint.
    mapfile -t lines < <(grep -v '^fingerprint ' "${top[0]}/.complete")
    if ! seal "${top[0]}" "${lines[@]}" "restored from ${archive##*/} sha256 $sum"; then
        say "refusing the archive: it is not a usable cache"
        return 0
    fi
    if [ -z "$dry_run" ]; then
        if [ -e "$cache" ]; then
            "${pkg_sudo[@]}" mv -T "$cache" "$unpacked/old"
        fi
        "${pkg_sudo[@]}" mv -T "${top[0]}" "$cache"
    fi
    "${pkg_sudo[@]}" rm -rf "$unpacked"
    restore_leftover=
    restored=1
    local tenths=$(((${EPOCHREALTIME/./} - started) / 100000))
    local took="$((tenths / 10)).$((tenths % 10)) s"
    if [ -n "$dry_run" ]; then
        say "dry run: the archive is good (checked in $took), would restore the cache from it"
    else
        say "Qt for Windows restored into $cache from ${archive##*/} in $took"
    fi
}

build_from_source() {
    if [ -n "$dry_run" ]; then
        say "dry run: would build from source into $cache (about 35 minutes on 2 cores)"
        return 0
    fi
    say "building Qt $qt_version for Windows into $cache from source."
    echo "This takes about 35 minutes on 2 cores, longer when the machine is busy,"
    echo "and needs about 4 GB in $work while it runs. A stopped run goes on where it stopped."
    local started=$SECONDS
    # Checked here, as a caller may run this where errexit is off.
    mkdir -p "$work" || fail "could not make $work"

    local packages=(mingw-w64 g++-mingw-w64-x86-64-posix dpkg-dev qt6-base-dev qt6-base-dev-tools
        ninja-build cmake perl)

    # apt-get source needs deb-src entries; copy the mirror of the configured
    # binary entries rather than naming one here.
    local src_list=/etc/apt/sources.list.d/woordreeks-deb-src.sources need_update=
    if [ ! -e "$src_list" ]; then
        echo "Adding $src_list"
        awk '
            /^Types:/ { print "Types: deb-src"; next }
            /^(URIs|Suites|Components|Signed-By):/ || /^$/ { print }
        ' /etc/apt/sources.list.d/debian.sources | "${pkg_sudo[@]}" tee "$src_list.tmp" >/dev/null
        "${pkg_sudo[@]}" mv "$src_list.tmp" "$src_list"
        need_update=1
    fi
    if [ -n "$need_update" ]; then
        pkg_apt_update || fail "apt-get update failed"
    fi
    pkg_install "${packages[@]}" || fail "could not install ${packages[*]}"

    cd "$work" || fail "could not enter $work"
    # dpkg-source unpacks into <package>-<upstream version>.
    local src=$work/qt6-base-${host_version%-*}
    if [ ! -e "$work/.unpacked" ]; then
        rm -rf "$src"
        apt-get source -qq "qt6-base=$host_version"
        touch "$work/.unpacked"
    fi
    [ -d "$src" ] || fail "apt-get source did not give $src"

    # A half install must never look like a cache.
    "${pkg_sudo[@]}" rm -rf "$cache"
    "${pkg_sudo[@]}" mkdir -p "$cache"
    if ((${#pkg_sudo[@]})); then "${pkg_sudo[@]}" chown "$(id -u):$(id -g)" "$cache"; fi

    # A build tree left by a stopped run is kept: ninja goes on where it
    # stopped. Only the install must never be taken half-done.
    local configure_started=$SECONDS
    cmake -S "$src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$cache" "${configure_options[@]}"
    local configure_seconds=$((SECONDS - configure_started))

    local build_started=$SECONDS
    cmake --build "$work/build" -j "$(nproc)"
    local build_seconds=$((SECONDS - build_started))

    local install_started=$SECONDS
    cmake --install "$work/build"
    # The licence texts ship with every zip made from this Qt: Qt's own, the
    # bundled libraries' (freetype, harfbuzz, pcre2, zlib, libpng, ...), and
    # Debian's copyright file, which says which applies to what.
    mkdir -p "$cache/licenses/3rdparty"
    cp "$src"/LICENSES/* "$cache/licenses/"
    cp "$src/debian/copyright" "$cache/licenses/copyright.debian.txt"
    (cd "$src/src/3rdparty" &&
        find . -maxdepth 2 -type f \( -iname '*licen[cs]e*' -o -iname 'copying*' \) \
            -exec cp --parents {} "$cache/licenses/3rdparty/" \;)
    local install_seconds=$((SECONDS - install_started))

    seal "$cache" "qt $host_version mingw-w64 x86_64 shared" \
        "configure ${configure_seconds}s build ${build_seconds}s install ${install_seconds}s" ||
        fail "no .complete written: $cache is not a cache (the build tree stays in $work)"
    rm -rf "$work"
    say "Qt for Windows is in $cache ($(du -sh "$cache" | cut -f1)):" \
        "configure ${configure_seconds} s, build ${build_seconds} s, install ${install_seconds} s," \
        "$(((SECONDS - started) / 60)) min in all"
}

usage() {
    sed -n '3,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"
}

main() {
    local archive=${WOORDREEKS_QT_ARCHIVE:-} print_fingerprint=
    dry_run=
    while (($#)); do
        case $1 in
        --archive)
            (($# >= 2)) || fail "--archive needs a file"
            archive=$2
            shift
            ;;
        --archive=*) archive=${1#--archive=} ;;
        --dry-run) dry_run=1 ;;
        --fingerprint) print_fingerprint=1 ;;
        -h | --help)
            usage
            return 0
            ;;
        *) fail "unknown argument $1 (--help says what it takes)" ;;
        esac
        shift
    done
    if [ -n "$archive" ]; then
        [ -f "$archive" ] || fail "no archive $archive"
        archive=$(cd "$(dirname "$archive")" && pwd)/$(basename "$archive")
    fi

    # The host tools decide what is built, so they come first.
    if [ -n "$(pkg_missing qt6-base-dev xz-utils)" ]; then
        [ -z "$dry_run$print_fingerprint" ] || fail "qt6-base-dev is not installed"
        pkg_install qt6-base-dev xz-utils
    fi
    # The source must be the very version of the host tools.
    host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    case $host_version in
    "$qt_version"+*) ;;
    *) fail "qt6-base-dev is $host_version, not $qt_version: the host tools would not match" ;;
    esac
    qt_source=$(qt_source_package)
    fp=$(fingerprint)
    if [ -n "$print_fingerprint" ]; then
        fingerprint_text
        echo "fingerprint $fp"
        return 0
    fi

    local inside
    for inside in "$cache" "$work"; do
        case $inside/ in
        "$root"/*) fail "$inside is inside the clone $root: its path would be recorded in the cache" ;;
        esac
    done

    # One run at a time per cache: a second waits, then finds the cache made.
    if [ -z "$dry_run" ]; then
        local lock=$cache.lock
        "${pkg_sudo[@]}" mkdir -p "$(dirname "$cache")"
        [ -e "$lock" ] || "${pkg_sudo[@]}" touch "$lock"
        exec {lock_fd}<"$lock"
        if ! flock -n "$lock_fd"; then
            say "waiting for another run of this script on $cache"
            flock "$lock_fd"
        fi
    fi

    local stamp=$cache/.complete recorded
    if [ -e "$stamp" ]; then
        recorded=$(recorded_fingerprint "$stamp")
        if [ "$recorded" = "$fp" ]; then
            say "Qt for Windows is already in $cache (fingerprint $fp)"
            return 0
        fi
        say "the cache $cache is not valid: its .complete carries" \
            "${recorded:+fingerprint $recorded}${recorded:-no fingerprint}, this script builds fingerprint $fp"
    elif [ -e "$cache" ]; then
        say "the cache $cache has no .complete: an install or restore that did not finish"
    fi

    if [ -n "$archive" ]; then
        restore_leftover="" restored=""
        trap '[ -z "$restore_leftover" ] || "${pkg_sudo[@]}" rm -rf "$restore_leftover"' EXIT
        trap 'exit 143' TERM INT HUP
        restore "$archive"
        [ -z "$restored" ] || return 0
        "${pkg_sudo[@]}" rm -rf "$restore_leftover"
        restore_leftover=
        say "so Qt is built from source instead"
    else
        say "no archive given (--archive FILE or WOORDREEKS_QT_ARCHIVE=FILE would restore one in seconds)"
    fi
    build_from_source
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    main "$@"
fi
