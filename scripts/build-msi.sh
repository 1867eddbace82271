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
pkg_install wixl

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
# wixl finds the sources only relative to the folder it runs in.
(cd "$stage" && wixl --arch x64 -D Stage=. -D Version="$version" -D ProductCode="$product_code" -D Win64=yes -o "$out_abs" \
    "$root/packaging/windows/woordreeks.wxs" "$work/staged.wxs")
echo "build-msi: $out ($(du -k "$out" | cut -f1) KiB) in $((SECONDS - started)) s"
