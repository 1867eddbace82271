#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package of the program: the files it must hold, the
# Debian packages it depends on, that every binary in it finds its libraries
# once unpacked, and that the unpacked program starts and shows its window.
#
#   tests/package/check-deb.sh dist/woordreeks_<version>_amd64.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=tests/e2e/xsession.sh
source "$root/tests/e2e/xsession.sh"
# shellcheck source=tests/e2e/sheet_driver.sh
source "$root/tests/e2e/sheet_driver.sh"

failures=0
fail() {
    echo "check-deb: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-deb.XXXXXX")
cleanup() {
    sd_stop
    xs_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The files and links, without the folders.
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|')
for file in /usr/bin/woordreeks /usr/bin/woordreeks-check /usr/share/applications/woordreeks.desktop \
    /usr/share/icons/hicolor/scalable/apps/woordreeks.svg \
    /usr/share/doc/woordreeks/examples/corword.txt /usr/share/doc/woordreeks/examples/ketres.txt \
    /usr/share/doc/woordreeks/examples/vketres.txt; do
    grep -qx "$file" <<<"$contents" || fail "$file is not in the package"
done
if grep -vE '^/usr/(bin|share)/' <<<"$contents"; then
    fail "files outside /usr/bin and /usr/share (above)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "does not depend on $package: $depends"
done
# Only packages Debian has: each dependency must be known to apt.
for package in $(sed -E 's/\([^)]*\)//g; s/[,|]/ /g' <<<"$depends"); do
    apt-cache show "$package" >/dev/null 2>&1 || fail "depends on $package, which Debian lacks"
done

dpkg -x "$deb" "$scratch/root"
for binary in "$scratch"/root/usr/bin/*; do
    if ! ldd "$binary" >"$scratch/ldd.txt" 2>&1; then
        fail "ldd $binary failed: $(cat "$scratch/ldd.txt")"
    elif grep 'not found' "$scratch/ldd.txt"; then
        fail "${binary##*/} misses the libraries above"
    fi
done
desktop=$scratch/root/usr/share/applications/woordreeks.desktop
if [ -f "$desktop" ]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$scratch/root/usr/bin/$exec_name" ] ||
        fail "the menu entry starts '$exec_name', which is not in /usr/bin"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop" || fail "the menu entry is not valid"
    fi
fi

# The unpacked program, started in a copy of the example folder, shows its
# instructions window; it is ended without saving.
mkdir "$scratch/session"
cp "$scratch"/root/usr/share/doc/woordreeks/examples/*.txt "$scratch/session/"
xs_start 1280x800
sd_start "$scratch/root/usr/bin/woordreeks" "$scratch/session" "$scratch/program.log"
if ! sd_await_instructions; then
    fail "the unpacked program showed no instructions window: $(cat "$scratch/program.log")"
fi
sd_stop

if ((failures)); then
    echo "check-deb: $failures check(s) failed for $deb" >&2
    exit 1
fi
echo "check-deb: $deb is fine ($(du -k "$deb" | cut -f1) KiB)"
