#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows once, with mingw-w64, from Debian's own source
# of the Qt that qt6-base-dev installs, so that the host's moc, rcc and uic
# serve the cross build. The result is a shared Qt (its DLLs go beside
# Woordreeks.exe) with Core, Gui, Widgets and Test only.
#
#   scripts/build-qt-windows.sh
#
# Installs into ${WOORDREEKS_QT_CACHE:-/var/cache/woordreeks/qt-6.4.2-mingw64},
# a folder that outlives the worktree. The stamp file .complete is written
# only once the install has finished: without it the folder is wiped and
# built again, with it this script does nothing. The sources and the build
# tree live in ${WOORDREEKS_QT_WORK:-/var/tmp/woordreeks-qt-build}, which is
# removed after a complete install; a run that was stopped goes on from the
# build tree it left (remove that folder to start afresh).
#
# Needs root (or sudo) for apt: it adds a deb-src entry for the configured
# Debian mirror and installs the cross compilers when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

qt_version=6.4.2
cache=${WOORDREEKS_QT_CACHE:-/var/cache/woordreeks/qt-${qt_version}-mingw64}
work=${WOORDREEKS_QT_WORK:-/var/tmp/woordreeks-qt-build}
stamp=$cache/.complete

if [ -e "$stamp" ]; then
    echo "Qt for Windows is already in $cache"
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

echo "Building Qt $qt_version for Windows into $cache."
echo "This takes about 35 minutes on 2 cores, longer when the machine is busy,"
echo "and needs about 4 GB in $work while it runs. A stopped run goes on where it stopped."
started=$SECONDS

packages=(mingw-w64 g++-mingw-w64-x86-64-posix dpkg-dev qt6-base-dev qt6-base-dev-tools
    ninja-build cmake perl)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# apt-get source needs deb-src entries; copy the mirror of the configured
# binary entries rather than naming one here.
src_list=/etc/apt/sources.list.d/woordreeks-deb-src.sources
need_update=
if [ ! -e "$src_list" ]; then
    echo "Adding $src_list"
    awk '
        /^Types:/ { print "Types: deb-src"; next }
        /^(URIs|Suites|Components|Signed-By):/ || /^$/ { print }
    ' /etc/apt/sources.list.d/debian.sources | "${sudo_cmd[@]}" tee "$src_list.tmp" >/dev/null
    "${sudo_cmd[@]}" mv "$src_list.tmp" "$src_list"
    need_update=1
fi
if ((${#missing[@]})) || [ -n "$need_update" ]; then
    "${sudo_cmd[@]}" apt-get update -qq
fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# The source must be the very version of the host tools.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case $host_version in
    "$qt_version"+*) ;;
    *)
        echo "qt6-base-dev is $host_version, not $qt_version: the host tools would not match" >&2
        exit 1
        ;;
esac

mkdir -p "$work"
cd "$work"
# dpkg-source unpacks into <package>-<upstream version>.
src=$work/qt6-base-${host_version%-*}
if [ ! -e "$work/.unpacked" ]; then
    rm -rf "$src"
    apt-get source -qq "qt6-base=$host_version"
    touch "$work/.unpacked"
fi
[ -d "$src" ] || {
    echo "apt-get source did not give $src" >&2
    exit 1
}

# A half install must never look like a cache.
"${sudo_cmd[@]}" rm -rf "$cache"
"${sudo_cmd[@]}" mkdir -p "$cache"
if ((${#sudo_cmd[@]})); then "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache"; fi

# A build tree left by a stopped run is kept: ninja goes on where it
# stopped. Only the install must never be taken half-done.
configure_started=$SECONDS
# OpenGL goes with dynamic OpenGL: with only the feature off, dynamicgl
# stays on and Qt 6.4's Windows platform plugin does not compile
# (QOpenGLStaticContext undeclared). Tablet support needs
# src/3rdparty/wintab, which Debian's source leaves
# out. Qt 6.4's Windows platform plugin links only with DirectWrite 3 and
# Direct2D both on or both off (both off: Direct2D is a second paint engine
# the windows do not need). ICU, glib and the system libraries found would
# be the host's, so the bundled copies are taken instead.
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache" \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_directwrite3=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF
configure_seconds=$((SECONDS - configure_started))

build_started=$SECONDS
cmake --build "$work/build" -j "$(nproc)"
build_seconds=$((SECONDS - build_started))

install_started=$SECONDS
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
install_seconds=$((SECONDS - install_started))

{
    echo "qt $host_version mingw-w64 x86_64 shared"
    echo "configure ${configure_seconds}s build ${build_seconds}s install ${install_seconds}s"
} >"$stamp"
rm -rf "$work"
echo "Qt for Windows is in $cache ($(du -sh "$cache" | cut -f1)):" \
    "configure ${configure_seconds} s, build ${build_seconds} s, install ${install_seconds} s," \
    "$(((SECONDS - started) / 60)) min in all"
