#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The study's page is the same bytes from the Windows build, under Wine, as
# from the Linux build, for each of the report's fixture folders:
#
#   report_same_bytes.sh WRITE_STUDY_FOLDERS WOORDREEKS_EXPORT WOORDREEKS_EXPORT.EXE
#
# The first two are the Linux builds of the fixture writer and the tool. The
# Windows tool runs in each folder with no FOLDER argument, so that it makes
# the page of its working folder. Called by scripts/test-windows.sh.
set -euo pipefail
usage="usage: report_same_bytes.sh WRITE_STUDY_FOLDERS WOORDREEKS_EXPORT WOORDREEKS_EXPORT.EXE"
writer=${1:?$usage}
linux_tool=${2:?$usage}
windows_tool=${3:?$usage}
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/wine-session.sh
source "$root/scripts/lib/wine-session.sh"

trap ws_stop EXIT
ws_start
programs=$(ws_copy_programs "$(dirname "$windows_tool")" programs)
studies=$(ws_folder studies)
"$writer" "$studies"
chmod -R a+rwX "$studies"
failed=0
for folder in "$studies"/*/; do
    name=$(basename "$folder")
    "$linux_tool" --report -o "$studies/$name-linux.html" "$folder" 2>/dev/null
    (cd "$folder" && in_wine wine "$programs/$(basename "$windows_tool")" --report) >/dev/null 2>&1 || {
        echo "report_same_bytes: $name: the Windows tool failed" >&2
        failed=1
        continue
    }
    if cmp "$studies/$name-linux.html" "$folder/woordreeks-rapport.html"; then
        echo "report_same_bytes: $name: the same $(wc -c <"$folder/woordreeks-rapport.html") bytes"
    else
        failed=1
    fi
done
exit "$failed"
