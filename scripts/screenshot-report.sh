#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/report.png, the researcher's guide's picture of the study's
# page: woordreeks-export --report on the "healthy" folder of the report's
# tests (three sheets), shown by headless Chromium at 1280 px and cut to
# its first screenful and a half.
#
#   scripts/screenshot-report.sh [BUILD_DIR]   (default build, after ./run.sh
#                                              or cmake --build --preset dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-report-shot.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/tests/export/write_study_folders" "$work"
"$build/app/woordreeks-export" --report "$work/healthy"
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --hide-scrollbars "--user-data-dir=$work/profile")
if [ "$(id -u)" -eq 0 ]; then flags+=(--no-sandbox); fi
chromium "${flags[@]}" --window-size=1280,1250 --screenshot="$work/page.png" \
    "file://$work/healthy/woordreeks-rapport.html" 2>/dev/null
convert "$work/page.png" -resize 50% -strip "$root/docs/report.png"
echo "screenshot-report: docs/report.png"
