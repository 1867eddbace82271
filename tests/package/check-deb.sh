#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package of the program, as root on a machine where it
# may be installed and removed (./test.sh runs it):
#
#   - lintian -EvIL +pedantic finds nothing in the binary package or in the
#     source package that debian/ does not override with a reason, and every
#     override line has a comment above it;
#   - the files it holds, its dependencies, its menu entry and its AppStream
#     metainfo;
#   - apt-get install ./PACKAGE installs it, and replaces an installed package
#     of the version that debian/changelog names;
#   - the installed program answers --version and shows its window under
#     Xvfb, and the installed woordreeks-export makes the study's page of
#     the example folder;
#   - apt-get remove, and apt-get purge of the package installed again, leave
#     no file behind.
#
#   tests/package/check-deb.sh dist/woordreeks_<version>_amd64.deb dist/woordreeks_<version>.dsc
#
# in either order: the .dsc of scripts/package-deb.sh, and the .deb built
# from it, by that script or in a clean chroot (tests/package/chroot-build.sh,
# as ./test.sh does).
#
# An installed woordreeks is purged first: the check needs the system without
# it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
usage="usage: check-deb.sh PACKAGE.deb SOURCE.dsc"
deb=''
dsc=''
for argument in "$@"; do
    case $argument in
    *.deb) deb=$(cd "$(dirname "$argument")" && pwd)/$(basename "$argument") ;;
    *.dsc) dsc=$(cd "$(dirname "$argument")" && pwd)/$(basename "$argument") ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
    esac
done
if [ $# -ne 2 ] || [ -z "$deb" ] || [ -z "$dsc" ]; then
    echo "$usage" >&2
    exit 2
fi
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/sheet-driver.sh
source "$root/scripts/lib/sheet-driver.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "check-deb: installs and removes the package, so it runs as root" >&2
    exit 1
fi

failures=0
fail() {
    echo "check-deb: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-deb.XXXXXX")
chmod 755 "$scratch"
cleanup() {
    sd_stop
    xs_stop
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"
}

version=$(dpkg-deb -f "$deb" Version)
upstream_version=$("$root/scripts/project-version.sh")
release_version=$("$root/scripts/project-version.sh" --debian)

echo "== lintian"
# --fail-on: whatever it still reports, down to the pedantic notes, is a
# fault; what debian/ accepts is overridden there, with its reason.
for package in "$deb" "$dsc"; do
    if ! lintian -EvIL +pedantic --fail-on error,warning,info,pedantic "$package"; then
        fail "lintian reports on ${package##*/} what no override in debian/ explains (above)"
    fi
done
for overrides in "$root"/debian/*lintian-overrides "$root"/debian/source/lintian-overrides; do
    [ -f "$overrides" ] || continue
    awk -v file="${overrides#"$root"/}" '
        /^[[:space:]]*$/ { comment = 0; next }
        /^#/ { comment = 1; next }
        !comment { print file ": no comment says why: " $0; bad = 1 }
        END { exit bad }' "$overrides" >&2 || fail "overrides without a reason (above)"
done

echo "== contents"
# The files and links, without the folders.
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|')
for file in /usr/bin/woordreeks /usr/bin/woordreeks-check /usr/bin/woordreeks-export \
    /usr/share/applications/woordreeks.desktop \
    /usr/share/icons/hicolor/scalable/apps/woordreeks.svg \
    /usr/share/metainfo/io.github.woordreeks.woordreeks.metainfo.xml \
    /usr/share/man/man1/woordreeks.1.gz /usr/share/man/man1/woordreeks-check.1.gz \
    /usr/share/man/man1/woordreeks-export.1.gz \
    /usr/share/doc/woordreeks/copyright /usr/share/doc/woordreeks/changelog.gz \
    /usr/share/doc/woordreeks/examples/corword.txt /usr/share/doc/woordreeks/examples/ketres.txt \
    /usr/share/doc/woordreeks/examples/vketres.txt; do
    grep -qx "$file" <<<"$contents" || fail "$file is not in the package"
done
# The icon's PNG sizes, for menus and docks that draw no SVG.
for size in 16 22 24 32 48 64 128 256; do
    grep -qx "/usr/share/icons/hicolor/${size}x$size/apps/woordreeks.png" <<<"$contents" ||
        fail "the ${size}x$size icon is not in the package"
done
if grep -vE '^/usr/(bin|share)/' <<<"$contents"; then
    fail "files outside /usr/bin and /usr/share (above)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "does not depend on $package: $depends"
done
# Only packages Debian has: each dependency must be known to apt.
read -r -a dependencies <<<"$(sed -E 's/\([^)]*\)//g; s/[,|]/ /g' <<<"$depends")"
for package in "${dependencies[@]}"; do
    apt-cache show "$package" >/dev/null 2>&1 || fail "depends on $package, which Debian lacks"
done

dpkg -x "$deb" "$scratch/unpacked"
desktop=$scratch/unpacked/usr/share/applications/woordreeks.desktop
if [ -f "$desktop" ]; then
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$scratch/unpacked/usr/bin/$exec_name" ] ||
        fail "the menu entry starts '$exec_name', which is not in /usr/bin"
    desktop-file-validate "$desktop" || fail "the menu entry is not valid"
    grep -qx 'Categories=Education;Science;' "$desktop" || fail "the menu entry's categories"
    grep -q '^Keywords=..*;$' "$desktop" || fail "the menu entry has no keywords"
fi
for size in 16 22 24 32 48 64 128 256; do
    png=$scratch/unpacked/usr/share/icons/hicolor/${size}x$size/apps/woordreeks.png
    [ ! -f "$png" ] || file "$png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a PNG of that size: $(file "$png")"
done
metainfo=$scratch/unpacked/usr/share/metainfo/io.github.woordreeks.woordreeks.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --pedantic --no-net "$metainfo" || fail "the AppStream metainfo is not valid"
fi

echo "== install"
if dpkg-query -W -f='${Status}' woordreeks 2>/dev/null | grep -q 'installed'; then
    echo "check-deb: purging the woordreeks already installed"
    apt purge woordreeks >/dev/null
fi
# What the system holds without the package, apart from what changes anyway.
file_list() {
    find /usr /etc /opt /var -xdev \
        \( -path /var/log -o -path /var/cache -o -path /var/tmp -o -path /var/lib/apt \
        -o -path /var/lib/dpkg -o -path /var/backups -o -path /var/lib/systemd \) -prune \
        -o -print 2>/dev/null | sort
}
file_list >"$scratch/before.txt"

# A build between releases must replace the package of the version it was
# built from, which apt would otherwise keep as "already the newest version".
if [ "$version" != "$release_version" ]; then
    dpkg --compare-versions "$version" gt "$release_version" ||
        fail "version $version does not sort after $release_version"
    dpkg-deb -R "$deb" "$scratch/earlier"
    sed -i "s/^Version: .*/Version: $release_version/" "$scratch/earlier/DEBIAN/control"
    dpkg-deb --root-owner-group -b "$scratch/earlier" "$scratch/earlier.deb" >/dev/null
    apt install "$scratch/earlier.deb" >/dev/null || fail "the relabelled $release_version did not install"
fi
cp "$deb" "$scratch/"
if ! apt install "$scratch/${deb##*/}" >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log" >&2
    fail "apt-get install of the package failed"
fi
installed=$(dpkg-query -W -f='${Version}' woordreeks 2>/dev/null || true)
[ "$installed" = "$version" ] ||
    fail "installed is '$installed', not the package's $version: $(cat "$scratch/apt.log")"

echo "== the installed program"
if ! output=$(/usr/bin/woordreeks --version 2>&1) || [ "$output" != "woordreeks $upstream_version" ]; then
    fail "woordreeks --version printed '$output'"
fi
# Started in a copy of the example folder, it shows its instructions window;
# it is ended without saving.
mkdir "$scratch/session"
cp /usr/share/doc/woordreeks/examples/*.txt "$scratch/session/"
xs_start 1280x800
sd_start /usr/bin/woordreeks "$scratch/session" "$scratch/program.log"
if ! sd_await_instructions; then
    fail "the installed program showed no instructions window: $(cat "$scratch/program.log")"
fi
sd_stop
xs_stop
# The study's page of that folder, made as the researcher's guide and the
# manual page give the command: the installed tool, in the folder.
if ! output=$(cd "$scratch/session" && /usr/bin/woordreeks-export --report 2>&1); then
    fail "woordreeks-export --report in the example folder failed: $output"
elif ! grep -qF "woordreeks-export $upstream_version." "$scratch/session/woordreeks-rapport.html"; then
    fail "the page of woordreeks-export --report does not name its maker, woordreeks-export $upstream_version"
fi

echo "== remove, and purge"
# Left behind: what is there now and was not before, and belongs to no
# package (the dependencies that apt installed with it stay, with their own).
check_nothing_left() {
    file_list >"$scratch/after.txt"
    comm -13 "$scratch/before.txt" "$scratch/after.txt" >"$scratch/added.txt"
    while IFS= read -r path; do
        [ -d "$path" ] && [ -n "$(ls -A "$path" 2>/dev/null)" ] && continue
        dpkg -S "$path" >/dev/null 2>&1 && continue
        fail "$1 left behind: $path"
    done <"$scratch/added.txt"
}
# The package has no configuration files, so a removal leaves as little as a
# purge: dpkg forgets it at once.
apt remove woordreeks >/dev/null || fail "apt-get remove failed"
if dpkg-query -W -f='${db:Status-Status}' woordreeks 2>/dev/null | grep -qv '^not-installed$'; then
    fail "dpkg still knows woordreeks after apt-get remove"
fi
check_nothing_left "apt-get remove"
apt install "$scratch/${deb##*/}" >/dev/null || fail "the package did not install a second time"
apt purge woordreeks >/dev/null || fail "apt-get purge failed"
if dpkg-query -W -f='${db:Status-Status}' woordreeks 2>/dev/null | grep -qv '^not-installed$'; then
    fail "dpkg still knows woordreeks after apt-get purge"
fi
check_nothing_left "apt-get purge"

if ((failures)); then
    echo "check-deb: $failures check(s) failed for $deb" >&2
    exit 1
fi
echo "check-deb: $deb is fine ($(du -k "$deb" | cut -f1) KiB)"
