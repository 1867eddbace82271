#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows Installer package the way an IT department deploys it and
# a lab uses it, under 64-bit Wine (scripts/lib/wine-session.sh):
#
#   tests/package/check-msi.sh dist/Woordreeks-<version>-x64.msi
#
# The zip that scripts/build-windows.sh made beside the package must be there:
# the package must install the very files it holds.
#
#  1. A quiet install (msiexec /i /qn) puts the zip's files under Program
#     Files, with the version resource and manifest in both programs, and
#     makes the three Start-menu shortcuts, all working in the lab folder in
#     Public Documents, which holds the lab's guides.
#  2. The end-to-end cases (tests/e2e/sheet_e2e.sh) on the installed program,
#     started as its shortcut starts it: the shortcut's target, in the
#     shortcut's working folder; then the study's page of what they saved,
#     made there by woordreeks-export.exe with its shortcut's arguments but
#     --open.
#  3. A quiet uninstall (msiexec /x) removes the program folder and the
#     shortcuts, and leaves the lab folder and every file in it as it was.
#  4. A package of a higher version, built from the same files by
#     scripts/build-msi.sh, installs over this one and leaves one product
#     installed; this one is then refused over it; neither touches the lab
#     folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
msi=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/wine-session.sh
source "$root/scripts/lib/wine-session.sh"

limit=${WOORDREEKS_WINE_TIMEOUT:-300}
started_all=$SECONDS
failures=0
fail() {
    echo "check-msi: FAIL: $*" >&2
    failures=$((failures + 1))
}
# A failure that leaves nothing sensible to check after it.
stop() {
    echo "check-msi: FAIL: $*" >&2
    exit 1
}

version=$(basename "$msi" | sed -nE 's/^Woordreeks-(.+)-x64\.msi$/\1/p')
[ -n "$version" ] || stop "$msi is not named Woordreeks-<version>-x64.msi"
zip=$(dirname "$msi")/Woordreeks-$version-windows-x64.zip
[ -f "$msi" ] || stop "no $msi"
[ -f "$zip" ] || stop "no zip beside the package: $zip"
product_version=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductVersion" { print $2 }')
[ "$product_version" = "$version" ] ||
    fail "the package's ProductVersion is '$product_version', its name says $version"

ws_install
trap ws_stop EXIT
trap 'exit 143' TERM INT HUP
ws_start
scratch=$ws_scratch

# The zip unpacked: the files the package must install, and the staged
# folder the higher version is built from.
unzip -q "$zip" -d "$scratch/zip"
stage=$scratch/zip/Woordreeks-$version-windows-x64
[ -d "$stage" ] || stop "$zip does not hold the folder Woordreeks-$version-windows-x64"
file_list() {
    (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
}

# The packages lie in the scratch folder, which the Wine user may read.
cp "$msi" "$scratch/this.msi"
IFS=. read -r major minor _ <<<"$version.0"
next=$major.$((minor + 1))
"$root/scripts/build-msi.sh" "$stage" "$next" "$scratch/next.msi" >&2
chmod 644 "$scratch"/*.msi

# msiexec ACTION PACKAGE: its exit status; the log goes to the scratch folder.
msiexec() {
    local rc=0 log=$scratch/msiexec-$1-${2%.msi}-$((++msiexec_runs)).log
    (cd "$scratch" && in_wine timeout --kill-after=10 "$limit" wine msiexec "$1" "$2" /qn /l*v "${log##*/}") ||
        rc=$?
    echo "check-msi: msiexec $1 $2: status $rc (log ${log##*/})" >&2
    return "$rc"
}
msiexec_runs=0

# "PRODUCTCODE VERSION" of each installed product named Woordreeks, as
# Programs and Features lists them.
installed_products() {
    in_wine wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
        tr -d '\r' | awk '
            /^HKEY_/ { key = $0; sub(/.*\\/, "", key) }
            /^ +DisplayName +REG_SZ +/ { sub(/^ +DisplayName +REG_SZ +/, ""); name[key] = $0 }
            /^ +DisplayVersion +REG_SZ +/ { sub(/^ +DisplayVersion +REG_SZ +/, ""); ver[key] = $0 }
            END { for (k in name) if (name[k] == "Woordreeks") print k, ver[k] }'
}

# The shortcut's target and working folder, one a line, as Windows reads
# them from the .lnk file (MS-SHLLINK: the header, the item list, the link
# information with the target's local path, then the counted strings).
shortcut_fields() {
    python3 - "$1" <<'EOF'
import struct, sys

data = open(sys.argv[1], "rb").read()
header_size, = struct.unpack_from("<I", data, 0)
flags, = struct.unpack_from("<I", data, 0x14)
pos = header_size
if flags & 0x01:  # HasLinkTargetIDList
    size, = struct.unpack_from("<H", data, pos)
    pos += 2 + size
target = ""
if flags & 0x02:  # HasLinkInfo
    size, _, info_flags, _, local_offset, _, suffix_offset = struct.unpack_from("<7I", data, pos)
    def c_string(offset):
        return data[offset:data.index(b"\0", offset)].decode("cp1252")
    if info_flags & 0x01:  # VolumeIDAndLocalBasePath
        target = c_string(pos + local_offset) + c_string(pos + suffix_offset)
    pos += size
strings = {}
for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "workdir"), (0x20, "arguments"),
                  (0x40, "icon")):
    if flags & bit:
        count, = struct.unpack_from("<H", data, pos)
        pos += 2
        if flags & 0x80:  # IsUnicode
            text = data[pos:pos + 2 * count].decode("utf-16-le")
            pos += 2 * count
        else:
            text = data[pos:pos + count].decode("cp1252")
            pos += count
        # Wine counts the terminating NUL.
        strings[name] = text.rstrip("\0")
print(target)
print(strings.get("workdir", ""))
print(strings.get("arguments", ""))
EOF
}

# The .lnk of the Start-menu entry NAME, wherever the prefix keeps the menu.
find_shortcut() {
    find "$scratch/prefix/drive_c" -name "$1.lnk" -path '*/Start Menu/Programs/*'
}

unix_path() {
    in_wine wine winepath -u "$1" 2>/dev/null | tr -d '\r' | sed 's|/$||'
}

lab_sums() {
    (cd "$lab" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# Fails, naming what changed, unless the lab folder holds exactly what it
# held before WHAT.
lab_unchanged() {
    local now
    now=$(lab_sums)
    [ "$now" = "$before" ] ||
        fail "$1 changed the lab folder (< before, > after): $(diff <(echo "$before") <(echo "$now") | grep '^[<>]')"
}

echo "== check-msi: quiet install of $(basename "$msi")"
step=$SECONDS
msiexec /i this.msi || stop "the quiet install failed"
echo "check-msi: installed in $((SECONDS - step)) s"
[ "$(installed_products | wc -l)" = 1 ] || fail "not one product after the install: $(installed_products)"

program_lnk=$(find_shortcut Woordreeks)
check_lnk=$(find_shortcut 'Woordreeks-map controleren')
{ [ -n "$program_lnk" ] && [ "$(wc -l <<<"$program_lnk")" = 1 ]; } ||
    stop "not one Start-menu shortcut \"Woordreeks\": ${program_lnk:-none}"
{ [ -n "$check_lnk" ] && [ "$(wc -l <<<"$check_lnk")" = 1 ]; } ||
    stop "not one Start-menu shortcut \"Woordreeks-map controleren\": ${check_lnk:-none}"
{ read -r program_target && read -r program_workdir && read -r program_args; } < <(shortcut_fields "$program_lnk")
{ read -r check_target && read -r check_workdir && read -r check_args; } < <(shortcut_fields "$check_lnk")
echo "check-msi: \"Woordreeks\" starts $program_target in $program_workdir"
echo "check-msi: \"Woordreeks-map controleren\" starts $check_target in $check_workdir"
[ -z "$program_args$check_args" ] || fail "a shortcut passes arguments: '$program_args' '$check_args'"
program_dir_win=${program_target%\\*}
[ "${program_target##*\\}" = Woordreeks.exe ] || fail "\"Woordreeks\" does not start Woordreeks.exe"
[ "$check_target" = "$program_dir_win\\woordreeks-check.exe" ] ||
    fail "\"Woordreeks-map controleren\" does not start woordreeks-check.exe beside Woordreeks.exe"
[ "$check_workdir" = "$program_workdir" ] || fail "the two shortcuts work in different folders"
report_lnk=$(find_shortcut Woordreeks-resultaten)
{ [ -n "$report_lnk" ] && [ "$(wc -l <<<"$report_lnk")" = 1 ]; } ||
    stop "not one Start-menu shortcut \"Woordreeks-resultaten\": ${report_lnk:-none}"
{ read -r report_target && read -r report_workdir && read -r report_args; } < <(shortcut_fields "$report_lnk")
echo "check-msi: \"Woordreeks-resultaten\" starts $report_target $report_args in $report_workdir"
[ "$report_target" = "$program_dir_win\\woordreeks-export.exe" ] ||
    fail "\"Woordreeks-resultaten\" does not start woordreeks-export.exe beside Woordreeks.exe"
[ "$report_args" = "--report --open" ] || fail "\"Woordreeks-resultaten\" passes '$report_args'"
[ "$report_workdir" = "$program_workdir" ] || fail "\"Woordreeks-resultaten\" works in another folder"

# The lab folder: Public Documents' own, as the README says, and so not in
# Program Files, where a standard user may not write.
public=$(in_wine wine cmd /c 'echo %PUBLIC%' 2>/dev/null | tr -d '\r')
[ "${program_workdir%\\}" = "$public\\Documents\\Woordreeks" ] ||
    fail "the lab folder is $program_workdir, not $public\\Documents\\Woordreeks"
program_dir=$(unix_path "$program_dir_win")
lab=$(unix_path "$program_workdir")
[ -d "$program_dir" ] || stop "no program folder $program_dir"
[ -d "$lab" ] || stop "no lab folder $lab"
case $lab/ in "$program_dir"/*) fail "the lab folder is inside the program folder" ;; esac

# The zip's files, byte for byte, under Program Files; the guides also in
# the lab folder.
diff <(file_list "$stage") <(file_list "$program_dir") >&2 ||
    fail "the program folder does not hold the zip's files (above: < zip, > installed)"
while read -r file; do
    cmp -s "$stage/$file" "$program_dir/$file" || fail "$file differs from the zip's"
done < <(file_list "$stage")
for guide in LEESMIJ.txt README.txt; do
    cmp -s "$stage/$guide" "$lab/$guide" || fail "the lab folder has no $guide as the zip has it"
done

# The version resource and the manifest, read back from the installed
# programs: "WHAT|TEXT" rows that windres's listing of each must contain.
echo "== check-msi: version resources and manifests"
IFS=. read -r v1 v2 v3 v4 <<<"$version"
numbers="${v1:-0}, ${v2:-0}, ${v3:-0}, ${v4:-0}"
for exe in Woordreeks.exe woordreeks-check.exe; do
    if ! resources=$(x86_64-w64-mingw32-windres -i "$program_dir/$exe" -O rc 2>&1); then
        fail "$exe: no resources: $resources"
        continue
    fi
    manifests=$(grep -c 'RT_MANIFEST' <<<"$resources" || true)
    [ "$manifests" = 1 ] || fail "$exe holds $manifests manifests, not 1"
    while IFS='|' read -r what text; do
        grep -qF -- "$text" <<<"$resources" || fail "$exe: $what: no '$text'"
    done <<EOF
file version numbers| FILEVERSION $numbers
product version numbers| PRODUCTVERSION $numbers
product name|VALUE "ProductName", "Woordreeks"
product version|VALUE "ProductVersion", "$version"
file version|VALUE "FileVersion", "$version"
file name|VALUE "OriginalFilename", "$exe"
licence|GPL-3.0-or-later
no elevation|level=""asInvoker""
per-monitor DPI awareness as Qt sets it|>PerMonitorV2</dpiAwareness>
long paths|<longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true</longPathAware>
Windows 7|{35138b9a-5d96-4fbd-8e2d-a2440225f93a}
Windows 8|{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
Windows 8.1|{1f676c76-80e1-4239-95bb-83d0f6d0da78}
Windows 10 and 11|{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
EOF
    description=$(sed -n 's/.*VALUE "FileDescription", "\(.*\)"/\1/p' <<<"$resources")
    [ -n "$description" ] || fail "$exe: no file description"
done

# The end-to-end cases, one after the other in the lab folder; the files of
# an earlier case are moved into a subfolder of it, as a lab might keep
# earlier results, so that the uninstall has those to leave alone too.
cases=(saves missing-results-table)
for case_name in "${cases[@]}"; do
    echo "== check-msi: end-to-end $case_name (the installed program, as its shortcut starts it)"
    step=$SECONDS
    rc=0
    WOORDREEKS_E2E_FOLDER=$lab WOORDREEKS_E2E_WINE_SESSION=$scratch \
        timeout --kill-after=10 "$limit" bash "$root/tests/e2e/sheet_e2e.sh" \
        "$program_dir/Woordreeks.exe" "$case_name" || rc=$?
    echo "check-msi: end-to-end $case_name: status $rc, $((SECONDS - step)) s"
    ((rc == 0)) || fail "end-to-end $case_name"
    if [ "$case_name" != "${cases[-1]}" ]; then
        mkdir "$lab/$case_name"
        mv "$lab/corword.txt" "$lab/vketres.txt" "$lab/ketres.txt" "$lab/$case_name/"
    fi
done
# The study's page of what the cases saved, as the report's shortcut makes
# it in its folder, less --open: no browser is to start here.
echo "== check-msi: the study's page of the lab folder"
(cd "$lab" && in_wine wine "$program_dir/woordreeks-export.exe" --report </dev/null) ||
    fail "woordreeks-export.exe --report failed in the lab folder"
grep -q '<h1>Woordreeks: the study at a glance</h1>' "$lab/woordreeks-rapport.html" ||
    fail "no study page in the lab folder"
before=$(lab_sums)
[ "$(wc -l <<<"$before")" = 9 ] ||
    fail "the lab folder holds not the 2 guides, 6 files of the cases and the page: $before"

echo "== check-msi: quiet uninstall"
msiexec /x this.msi || fail "the quiet uninstall failed"
[ ! -e "$program_dir" ] || fail "the program folder is still there: $(file_list "$program_dir" | head -5)"
[ ! -e "$program_lnk" ] || fail "the shortcut \"Woordreeks\" is still there"
[ ! -e "$check_lnk" ] || fail "the shortcut \"Woordreeks-map controleren\" is still there"
[ ! -e "$report_lnk" ] || fail "the shortcut \"Woordreeks-resultaten\" is still there"
[ -z "$(installed_products)" ] || fail "still installed: $(installed_products)"
lab_unchanged "the uninstall"

echo "== check-msi: upgrade to $next, then $version refused over it"
msiexec /i this.msi || fail "the install after the uninstall failed"
msiexec /i next.msi || fail "the upgrade to $next failed"
products=$(installed_products)
{ [ "$(wc -l <<<"$products")" = 1 ] && [ "${products##* }" = "$next" ]; } ||
    fail "not one product of version $next after the upgrade: $products"
diff <(file_list "$stage") <(file_list "$program_dir") >&2 ||
    fail "after the upgrade the program folder does not hold the zip's files"
if msiexec /i this.msi; then
    fail "$version installed over $next"
fi
[ "$(installed_products)" = "$products" ] || fail "the refused $version changed what is installed: $(installed_products)"
lab_unchanged "the upgrade"
msiexec /x next.msi || fail "the uninstall of $next failed"
[ ! -e "$program_dir" ] || fail "the program folder is still there after the uninstall of $next"
[ -z "$(installed_products)" ] || fail "still installed after the uninstall of $next: $(installed_products)"
lab_unchanged "the uninstall of $next"

if ((failures)); then
    echo "check-msi: $failures check(s) failed for $msi" >&2
    exit 1
fi
echo "check-msi: $msi is fine ($(du -k "$msi" | cut -f1) KiB; checked in $((SECONDS - started_all)) s)"
