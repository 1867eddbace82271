#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's descriptions of the three programs agree with each other and
# with the project's version:
#
#   tests/package/metainfo_test.sh ROOT
#
#  - the AppStream file passes appstreamcli's pedantic validation; its newest
#    release is the version and date of debian/changelog's first entry, and
#    it provides every program that has a manual page, and no other;
#  - each manual page names the other two under SEE ALSO;
#  - debian/control's description names every program.
# Exits 77 (skipped) where appstreamcli is not installed.
set -euo pipefail
root=$1
metainfo=$root/packaging/linux/io.github.woordreeks.woordreeks.metainfo.xml
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! command -v appstreamcli >/dev/null; then
    echo "metainfo_test: appstreamcli (Debian package appstream) is not installed: skipped"
    exit 77
fi
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate --pedantic"

version=$("$root/scripts/project-version.sh")
# " -- NAME <MAIL>  Thu, 17 Dec 2026 12:00:00 +0100" ends an entry. A local
# package build (scripts/package-deb.sh) puts an entry of its own above the
# release's, "woordreeks (1.0+dev<time>)" of the build's day: the date is the
# release's, that of the first entry of another version.
changelog_date=$(awk '
    /^woordreeks \(/ { local_build = ($2 ~ /\+dev[0-9]+\)$/) }
    !local_build && /^ -- / { sub(/^ -- .*>  /, ""); print; exit }' "$root/debian/changelog")
date=$(date -u -d "$changelog_date" +%Y-%m-%d)
read -r newest_version newest_date < <(python3 - "$metainfo" <<'PY'
import sys
import xml.etree.ElementTree as ET
release = ET.parse(sys.argv[1]).getroot().find("releases/release")
print(release.get("version"), release.get("date")) if release is not None else print("none none")
PY
)
[ "$newest_version" = "$version" ] ||
    fail "the newest AppStream release is $newest_version, debian/changelog's version $version"
[ "$newest_date" = "$date" ] ||
    fail "the newest AppStream release is dated $newest_date, debian/changelog's entry $date"

programs=()
for page in "$root"/packaging/linux/*.1; do
    programs+=("$(basename "$page" .1)")
done
provided=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo" | LC_ALL=C sort)
[ "$provided" = "$(printf '%s\n' "${programs[@]}" | LC_ALL=C sort)" ] ||
    fail "the AppStream file provides $(tr "\n" " " <<<"$provided")but the manual pages are of ${programs[*]}"

description=$(sed -n '/^Description:/,/^[^ D]/p' "$root/debian/control")
for program in "${programs[@]}"; do
    see_also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH/p' "$root/packaging/linux/$program.1" | sed 's/\\-/-/g')
    for other in "${programs[@]}"; do
        [ "$other" = "$program" ] && continue
        grep -q "^\.BR $other (1)" <<<"$see_also" || fail "$program(1) does not name $other(1) under SEE ALSO"
    done
    grep -qw -- "$program" <<<"$description" || fail "debian/control's description does not name $program"
done

if ((failures)); then
    exit 1
fi
echo "metainfo_test: passed"
