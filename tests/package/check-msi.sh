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
#  0. The package's own tables, as an IT department's inventory reads them
#     (msitools' msiinfo): the summary's language (1043), a version and a
#     language in the File table for every program and DLL that has a
#     version resource, the icon (all seven sizes) of the Start-menu entries
#     and of "Apps", no Change button, the estimated size.
#  1. A quiet install (msiexec /i /qn) puts the zip's files under Program
#     Files, with the version resource, the manifest and the icon in the
#     programs, and makes the three Start-menu shortcuts, all working in the
#     lab folder in Public Documents, which holds the lab's guides; the
#     product's Uninstall key holds its icon, location, size and no Change.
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
ws_install
product_version=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' '$1 == "ProductVersion" { print $2 }')
[ "$product_version" = "$version" ] ||
    fail "the package's ProductVersion is '$product_version', its name says $version"

icon_sizes="16 24 32 48 64 128 256"
# The widths of the images an .ico holds, in order.
ico_widths() {
    icotool -l "$1" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ' | sed 's/ $//'
}
# The version resource's file version of a PE file, dotted, and the
# language of its first translation, in decimal; nothing without one.
pe_version() {
    local rc
    rc=$(x86_64-w64-mingw32-windres -i "$1" -O rc 2>/dev/null) || return 0
    sed -n 's/^ *FILEVERSION *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1.\2.\3.\4/p' <<<"$rc" | head -n 1
    printf '%d\n' "$(sed -n 's/.*VALUE "Translation", *\(0x[0-9A-Fa-f]*\).*/\1/p' <<<"$rc" | head -n 1)"
}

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

echo "== check-msi: the package's tables"
template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
[ "$template" = "x64;1043" ] || fail "the summary's template is '$template', not x64;1043 (Dutch)"
properties=$(msiinfo export "$msi" Property | tr -d '\r')
property() {
    awk -F '\t' -v name="$1" '$1 == name { print $2 }' <<<"$properties"
}
[ "$(property ProductLanguage)" = 1043 ] || fail "the ProductLanguage is '$(property ProductLanguage)'"
[ "$(property ARPNOMODIFY)" = 1 ] || fail "ARPNOMODIFY is '$(property ARPNOMODIFY)', so Apps offers a Change"
arp_icon=$(property ARPPRODUCTICON)
[ -n "$arp_icon" ] || fail "no ARPPRODUCTICON"
# msiinfo writes a table's binary column into a folder beside it.
icon_rows=$(cd "$scratch" && msiinfo export "$msi" Icon | tail -n +4 | cut -f 1 | tr -d '\r')
[ "$icon_rows" = "$arp_icon" ] || fail "the Icon table holds '$icon_rows', ARPPRODUCTICON names '$arp_icon'"
shortcut_icons=$(msiinfo export "$msi" Shortcut | tail -n +4 | awk -F '\t' '{ print $1 "=" $9 }' | tr -d '\r' | LC_ALL=C sort | tr '\n' ' ')
[ "$shortcut_icons" = "CheckShortcut=$arp_icon ProgramShortcut=$arp_icon ReportShortcut=$arp_icon " ] ||
    fail "the shortcuts' icons: $shortcut_icons"
msiinfo extract "$msi" "Icon.$arp_icon" >"$scratch/package.ico" || fail "no icon stream Icon.$arp_icon"
[ "$(ico_widths "$scratch/package.ico")" = "$icon_sizes" ] ||
    fail "the package's icon holds the sizes $(ico_widths "$scratch/package.ico"), not $icon_sizes"
# The size "Apps" shows: the files', in KiB.
arp_size=$(property ARPSIZE)
stage_bytes=$(find "$stage" -type f -printf '%s\n' | awk '{ bytes += $1 } END { printf "%d", bytes }')
if ! [[ $arp_size =~ ^[0-9]+$ ]] || ((arp_size * 1024 < stage_bytes || arp_size * 1024 >= stage_bytes + 1024)); then
    fail "ARPSIZE is '$arp_size' KiB for the files' $stage_bytes bytes"
fi
# Every program and DLL with a version resource is a versioned file of the
# File table, of that version and language; the others are unversioned.
versioned=0
while IFS=$'\t' read -r file_name file_version file_language; do
    name=${file_name#*|}
    [[ ${name,,} == *.exe || ${name,,} == *.dll ]] || continue
    mapfile -t found < <(find "$stage" -type f -iname "$name")
    ((${#found[@]} == 1)) || {
        fail "the package's $name is not one file of the zip: ${found[*]:-none}"
        continue
    }
    expected=$(pe_version "${found[0]}" | tr '\n' ' ')
    got="$file_version $file_language "
    [ "$got" = "${expected:-"  "}" ] ||
        fail "$name: the File table says version '$file_version' language '$file_language', its resource '$expected'"
    [ -z "$file_version" ] || versioned=$((versioned + 1))
done < <(msiinfo export "$msi" File | tail -n +4 | tr -d '\r' | cut -f 3,5,6)
IFS=. read -r v1 v2 v3 _ <<<"$version"
for exe in Woordreeks.exe woordreeks-check.exe woordreeks-export.exe; do
    [ "$(pe_version "$stage/$exe" | tr '\n' ' ')" = "${v1:-0}.${v2:-0}.${v3:-0}.0 1043 " ] ||
        fail "$exe is not of version $version in Dutch: $(pe_version "$stage/$exe" | tr '\n' ' ')"
done
((versioned >= 3)) || fail "only $versioned versioned files in the File table"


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

# The shortcut's target, working folder, arguments and icon, one a line, as Windows reads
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
print(strings.get("icon", ""))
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
{ read -r program_target && read -r program_workdir && read -r program_args && read -r program_icon; } < <(shortcut_fields "$program_lnk")
{ read -r check_target && read -r check_workdir && read -r check_args && read -r check_icon; } < <(shortcut_fields "$check_lnk")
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
{ read -r report_target && read -r report_workdir && read -r report_args && read -r report_icon; } < <(shortcut_fields "$report_lnk")
echo "check-msi: \"Woordreeks-resultaten\" starts $report_target $report_args in $report_workdir"
[ "$report_target" = "$program_dir_win\\woordreeks-export.exe" ] ||
    fail "\"Woordreeks-resultaten\" does not start woordreeks-export.exe beside Woordreeks.exe"
[ "$report_args" = "--report --open" ] || fail "\"Woordreeks-resultaten\" passes '$report_args'"
[ "$report_workdir" = "$program_workdir" ] || fail "\"Woordreeks-resultaten\" works in another folder"
# Each shortcut shows the package's icon, which Windows Installer keeps for
# the product; the images are the package's own.
for shortcut_icon in "$program_icon" "$check_icon" "$report_icon"; do
    icon_file=$(unix_path "$shortcut_icon")
    if [ -z "$shortcut_icon" ] || [ ! -f "$icon_file" ]; then
        fail "a shortcut's icon is '$shortcut_icon', which is no file"
    else
        [ "$(ico_widths "$icon_file")" = "$icon_sizes" ] || fail "the shortcut's icon $shortcut_icon holds the sizes $(ico_widths "$icon_file")"
    fi
done

# The product's Uninstall key, as "Apps" and an inventory read it.
product_key=$(installed_products | head -n 1 | cut -d ' ' -f 1)
uninstall=$(in_wine wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_key" 2>/dev/null | tr -d '\r')
echo "check-msi: the Uninstall key:" >&2
echo "$uninstall" >&2
uninstall_value() {
    awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }' <<<"$uninstall"
}
[ "$(uninstall_value Publisher)" = "Woordreeks developers" ] || fail "the Publisher is '$(uninstall_value Publisher)'"
[ "$(uninstall_value NoModify)" = 0x1 ] || fail "NoModify is '$(uninstall_value NoModify)', so Apps offers a Change"
[ "$(uninstall_value InstallLocation)" = "$program_dir_win\\" ] ||
    fail "the InstallLocation is '$(uninstall_value InstallLocation)', not $program_dir_win\\"
# Windows Installer computes EstimatedSize from the File table's sizes;
# Wine writes 0 there and ARPSIZE as Size. Where there is a size, it must
# hold the files.
for size_value in EstimatedSize Size; do
    size=$(uninstall_value "$size_value")
    if ! [[ $size =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]] || ((size == 0)); then
        continue
    fi
    ((size * 1024 >= stage_bytes)) || fail "the $size_value is $size KiB for the files' $stage_bytes bytes"
    sized=1
done
[ -n "${sized:-}" ] || fail "the Uninstall key gives no size"
# The icon "Apps" shows: the one Windows Installer kept for the product when
# it published it (ProductIcon; Windows also names it in DisplayIcon).
product_icon=$(in_wine wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
    awk '$1 == "ProductIcon" { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }')
echo "check-msi: the product's icon: $product_icon" >&2
if [ -z "$product_icon" ] || [ ! -f "$(unix_path "$product_icon")" ]; then
    fail "the product's icon is '$product_icon', which is no file"
elif [ "$(ico_widths "$(unix_path "$product_icon")")" != "$icon_sizes" ]; then
    fail "the product's icon $product_icon holds the sizes $(ico_widths "$(unix_path "$product_icon")")"
fi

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
for exe in Woordreeks.exe woordreeks-check.exe woordreeks-export.exe; do
    # The icon Explorer shows: the first icon group, with every size, the
    # images those of the package's own icon.
    if wrestool -x --type=14 "$program_dir/$exe" -o "$scratch/$exe.ico" 2>/dev/null; then
        [ "$(ico_widths "$scratch/$exe.ico")" = "$icon_sizes" ] ||
            fail "$exe: its icon holds the sizes $(ico_widths "$scratch/$exe.ico"), not $icon_sizes"
        for width in 16 256; do
            icotool -x -w "$width" "$scratch/$exe.ico" -o "$scratch/exe-$width.png"
            icotool -x -w "$width" "$scratch/package.ico" -o "$scratch/package-$width.png"
            cmp -s "$scratch/exe-$width.png" "$scratch/package-$width.png" ||
                fail "$exe: its $width-pixel icon is not the package's"
        done
    else
        fail "$exe: no icon"
    fi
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
company, the package's Manufacturer|VALUE "CompanyName", "Woordreeks developers"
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
