#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the program for 64-bit Windows against the Qt that
# scripts/build-qt-windows.sh made, and packs it for the labs:
#
#   scripts/build-windows.sh           dist/Woordreeks-<version>-windows-x64.zip
#                                      and, from the same files, the Windows
#                                      Installer package
#                                      dist/Woordreeks-<version>-x64.msi
#                                      (scripts/build-msi.sh)
#   scripts/build-windows.sh --probe   dist/Woordreeks-probe-<version>-windows-x64.zip,
#                                      the font probe of scripts/windows-smoke
#                                      packed the same way (proves the Qt and
#                                      the packing before the program builds)
#
# The zip holds the executables, every DLL they load that is not Windows's
# own (Qt's and the mingw-w64 runtime's, found by reading their import
# tables), Qt's Windows platform and style plugins, the example files, the
# lab's LEESMIJ.txt and README.txt, the researcher's guide, and the licence
# texts. Wine's DLL folder serves as the list of Windows's own DLLs.
#
# The zip's folder is staged in BUILD_DIR/stage/, which each run empties
# first: a build of another version finds no programs of an older one there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=scripts/lib/packages.sh
source "$root/scripts/lib/packages.sh"
# shellcheck source=scripts/lib/qt-windows.sh
source "$root/scripts/lib/qt-windows.sh"

# stage_programs BUILD_DIR STAGE: copies the executables the build made into
# STAGE, which it makes afresh. Where the build made none, or two of one
# name, it says so and fails. Earlier stages in BUILD_DIR (BUILD_DIR/stage/,
# and BUILD_DIR/Woordreeks-*-windows-x64/ of builds before the stage had a
# folder of its own) are neither searched nor kept.
stage_programs() {
    local build_dir=$1 stage=$2 programs=() program name names=()
    rm -rf "$build_dir/stage" "$build_dir"/Woordreeks-*-windows-x64
    mkdir -p "$stage"
    mapfile -t programs < <(find "$build_dir" -iname '*.exe' -not -path '*/CMakeFiles/*' |
        LC_ALL=C sort)
    if ((${#programs[@]} == 0)); then
        echo "build-windows: the build made no .exe" >&2
        return 1
    fi
    for program in "${programs[@]}"; do
        name=$(basename "$program")
        if [[ " ${names[*]} " == *" ${name,,} "* ]]; then
            echo "build-windows: two programs named $name in $build_dir:" \
                "$(printf '%s\n' "${programs[@]}" | grep -iF "/$name" | tr '\n' ' ')" >&2
            return 1
        fi
        names+=("${name,,}")
        cp "$program" "$stage/"
    done
}

main() {
    cd "$root"
    qt=$qt_windows_cache
    if [ ! -e "$qt/.complete" ]; then
        echo "No Qt for Windows in $qt: run scripts/build-qt-windows.sh first (once)." >&2
        exit 1
    fi
    # librsvg2-bin and icoutils: the build renders the programs' icon.
    pkg_install zip g++-mingw-w64-x86-64-posix wine64 librsvg2-bin icoutils

    version=$(scripts/project-version.sh)
    if [ "${1:-}" = --probe ]; then
        source_dir=scripts/windows-smoke
        preset=windows-probe
        build_dir=build-windows-probe
        targets=(font_probe)
    else
        source_dir=.
        preset=windows
        build_dir=build-windows
        targets=()
    fi

    started=$SECONDS
    (cd "$source_dir" && cmake --preset "$preset")
    if ((${#targets[@]})); then
        cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$build_dir" -j "$(nproc)"
    fi
    echo "build-windows: built in $((SECONDS - started)) s"
    if [ "$source_dir" = . ]; then
        name=Woordreeks-$version-windows-x64
    else
        name=Woordreeks-probe-$version-windows-x64
    fi

    stage=$build_dir/stage/$name
    stage_programs "$build_dir" "$stage"
    mkdir -p "$stage/platforms" "$stage/styles" "$stage/examples" "$stage/licenses"
    cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$qt"/plugins/styles/*.dll "$stage/styles/" 2>/dev/null || rmdir "$stage/styles"

    # Copies in, beside the executables, each DLL that a file imports and that
    # one of these folders has, and then what that DLL imports; the rest are
    # Windows's own.
    dll_dirs=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
    copy_imports() {
        local dll dir
        for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'); do
            [ -e "$stage/$dll" ] && continue
            for dir in "${dll_dirs[@]}"; do
                if [ -e "$dir/$dll" ]; then
                    cp "$dir/$dll" "$stage/"
                    copy_imports "$stage/$dll"
                    break
                fi
            done
        done
    }
    for file in "$stage"/*.exe "$stage"/*/*.dll; do
        copy_imports "$file"
    done
    # Every import must now be in the zip or be one of Windows's own DLLs (as
    # Wine has them): one that is neither would stop the program on a lab PC.
    windows_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    unresolved=0
    for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
        for dll in $(x86_64-w64-mingw32-objdump -p "$file" | awk '/DLL Name:/ { print $3 }'); do
            # api-ms-win-* names are API sets, which Windows resolves itself.
            [[ ${dll,,} == api-ms-win-* ]] && continue
            if [ ! -e "$stage/$dll" ] && ! find "$windows_dlls" -maxdepth 1 -iname "$dll" | grep -q .; then
                echo "build-windows: ${file#"$stage"/} needs $dll, which is neither in the zip nor Windows's own" >&2
                unresolved=1
            fi
        done
    done
    ((unresolved == 0)) || exit 1
    x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll

    cp examples/corword.txt examples/vketres.txt examples/ketres.txt "$stage/examples/"
    # Notepad before Windows 10 shows a file with bare LF line ends as one line.
    for text in LEESMIJ.txt README.txt; do
        sed 's/$/\r/' "packaging/windows/$text" >"$stage/$text"
    done
    # The researcher's guide, which the export's warnings and the two texts
    # point to, with the page's screenshot it shows.
    sed 's/$/\r/' docs/researcher-guide.md >"$stage/researcher-guide.md"
    cp docs/report.png "$stage/"
    # Woordreeks's own licence, with CRLF line ends like the other texts a lab opens.
    sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
    cp -r "$qt/licenses" "$stage/licenses/qt"
    cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
        "$stage/licenses/gcc-runtime-copyright.txt"
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-copyright.txt"

    mkdir -p dist
    zip_file=$root/dist/$name.zip
    rm -f "$zip_file"
    (cd "$build_dir/stage" && zip -q -X -r "$zip_file" "$name")
    echo "build-windows: $zip_file ($(du -k "$zip_file" | cut -f1) KiB," \
        "$(du -sk "$stage" | cut -f1) KiB unpacked)"
    if [ "$source_dir" = . ]; then
        scripts/build-msi.sh "$stage" "$version" "$root/dist/Woordreeks-$version-x64.msi"
    fi
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    main "$@"
fi
