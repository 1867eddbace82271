#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows Installer package of the program with wixl (msitools)
# from the folder that scripts/build-windows.sh staged for the zip, so that
# the package and the zip hold the same files:
#
#   scripts/build-msi.sh STAGE VERSION OUT.msi
#
# scripts/build-windows.sh calls it with the project's version; the upgrade
# test builds a second package with a higher one. What the package installs
# where is said in packaging/windows/woordreeks.wxs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# != 3)); then
    echo "usage: scripts/build-msi.sh STAGE VERSION OUT.msi" >&2
    exit 2
fi
stage=$(cd "$1" && pwd)
version=$2
out=$3

# Windows Installer compares three numbers below 256, 256 and 65536.
if ! [[ $version =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; then
    echo "build-msi: '$version' is no version Windows Installer can compare (at most three numbers)" >&2
    exit 1
fi
for program in Woordreeks.exe woordreeks-check.exe woordreeks-export.exe LEESMIJ.txt README.txt; do
    [ -f "$stage/$program" ] || {
        echo "build-msi: no $program in $stage" >&2
        exit 1
    }
done
# shellcheck source=scripts/lib/packages.sh
source "$root/scripts/lib/packages.sh"
# wixl builds the package, msitools' msibuild fills in what wixl leaves out,
# windres (binutils-mingw-w64) reads the version resources, and the icon is
# rendered with librsvg2-bin and icoutils (scripts/render-icon.sh).
pkg_install wixl msitools binutils-mingw-w64-x86-64 librsvg2-bin icoutils

# The ProductCode is derived from the UpgradeCode and the version (a
# name-based UUID, version 5 in form): the same for every build of one
# version, so that a second build of a version can never be installed
# beside the first (Windows Installer refuses it), and new with every
# version, which the upgrade needs.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-Fa-f-]*\)".*/\1/p' "$root/packaging/windows/woordreeks.wxs")
[ -n "$upgrade_code" ] || {
    echo "build-msi: no UpgradeCode in packaging/windows/woordreeks.wxs" >&2
    exit 1
}
hash=$(printf 'Woordreeks %s %s' "${upgrade_code^^}" "$version" | sha1sum | cut -c1-32)
variant=$(printf '%x' $((0x${hash:16:1} & 0x3 | 0x8)))
product_code=${hash:0:8}-${hash:8:4}-5${hash:13:3}-$variant${hash:17:3}-${hash:20:12}
product_code=${product_code^^}

started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Every staged file but the three programs, which the .wxs lists itself with
# their shortcuts. wixl-heat names each component and file after its path,
# and derives each component's GUID from it, so that they stay the same
# from version to version.
(cd "$stage" && find . -type f ! -path ./Woordreeks.exe ! -path ./woordreeks-check.exe ! -path ./woordreeks-export.exe | sed 's|^\./||' | LC_ALL=C sort) |
    wixl-heat --prefix "" --directory-ref INSTALLDIR --component-group StagedFiles --var var.Stage --win64 \
        >"$work/staged.wxs"
mkdir -p "$(dirname "$out")"
out_abs=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
# The icon of the Start-menu entries and of "Apps", from the same source as
# the programs' own; the size "Apps" shows, in KiB, rounded up.
bash "$root/scripts/render-icon.sh" "$root/packaging/icon/woordreeks.svg" "$work/woordreeks.ico"
size_kib=$(find "$stage" -type f -printf '%s\n' | awk '{ bytes += $1 } END { printf "%d", (bytes + 1023) / 1024 }')
# wixl finds the sources only relative to the folder it runs in, the icon
# too.
icon=$(realpath --relative-to="$stage" "$work/woordreeks.ico")
(cd "$stage" && wixl --arch x64 -D Stage=. -D Version="$version" -D ProductCode="$product_code" -D Win64=yes \
    -D Icon="$icon" -D Size="$size_kib" -o "$out_abs" \
    "$root/packaging/windows/woordreeks.wxs" "$work/staged.wxs")

# wixl 0.101 leaves the File table's Version and Language empty, which
# makes every program and DLL an unversioned file to Windows Installer and
# to an inventory. Each .exe and .dll that has a version resource gets its
# file version and the language of its first translation, as Explorer shows
# them; a file without one stays unversioned, as it is.
file_version() {
    local rc numbers language
    rc=$(x86_64-w64-mingw32-windres -i "$1" -O rc 2>/dev/null) || return 0
    numbers=$(sed -n 's/^ *FILEVERSION *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1.\2.\3.\4/p' <<<"$rc" | head -n 1)
    language=$(sed -n 's/.*VALUE "Translation", *\(0x[0-9A-Fa-f]*\).*/\1/p' <<<"$rc" | head -n 1)
    [ -n "$numbers" ] && echo "$numbers $((${language:-0}))"
}
versioned=0
while IFS=$'\t' read -r key file_name; do
    name=${file_name#*|}
    [[ ${name,,} == *.exe || ${name,,} == *.dll ]] || continue
    mapfile -t found < <(find "$stage" -type f -iname "$name")
    if ((${#found[@]} != 1)); then
        echo "build-msi: the package's $name is not one staged file: ${found[*]:-none}" >&2
        exit 1
    fi
    read -r file_version language < <(file_version "${found[0]}") || continue
    msibuild "$out_abs" -q "UPDATE \`File\` SET \`Version\` = '$file_version', \`Language\` = '$language' WHERE \`File\` = '$key'"
    versioned=$((versioned + 1))
done < <(msiinfo export "$out_abs" File | tail -n +4 | cut -f 1,3)
((versioned > 0)) || {
    echo "build-msi: no program or DLL with a version resource" >&2
    exit 1
}
# The summary's template names the package's platform and language: wixl
# writes 1033 (English, US), the product's is 1043 (Dutch). Its package
# code stays.
package_code=$(msiinfo suminfo "$out_abs" | sed -n 's/^Revision number (UUID): //p')
msibuild "$out_abs" -s "Woordreeks" "Woordreeks developers" "x64;1043" "$package_code"
echo "build-msi: $out ($(du -k "$out" | cut -f1) KiB, $versioned versioned files) in $((SECONDS - started)) s"
