#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a part of the researcher's guide to woordreeks-export, copied out of
# the guide as it stands, on an antwoord.txt written by the save's own line
# writer, and compares what comes out with what must:
#
#   readme_export_test.sh WHAT WRITE_ANSWER_FILE WOORDREEKS_EXPORT docs/researcher-guide.md
#
# WHAT is "examples" (every "<!-- example: export-... -->" block: its "$"
# line is run, and the lines after it must be its output) or the name in a
# "<!-- recipe: export-NAME -->" marker: r-serial-position,
# pandas-serial-position, r-rescore, pandas-rescore or libreoffice. A
# recipe reads long.csv, made by the tool from antwoord.txt, and prints its
# result. The re-scoring recipes must give what the program itself computes
# from the same sheets saved against the corrected key. The libreoffice
# import reads a long.csv made from formulas.txt, whose cells begin like
# formulas, numbers and dates, and must keep every cell as the text the
# table holds; the tool's warning about such cells must name the guide's
# section of that import.
#
# A missing tool skips the test (exit status 77) with a loud message, but
# fails it where CI is set: scripts/install-deps.sh installs every tool.
set -euo pipefail
usage="usage: readme_export_test.sh WHAT WRITE_ANSWER_FILE WOORDREEKS_EXPORT GUIDE.md"
what=${1:?$usage}
writer=${2:?$usage}
tool=${3:?$usage}
guide=${4:?$usage}

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-export-recipe.XXXXXX")
profile=
# shellcheck source=tests/support/guide-recipes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/guide-recipes.sh"
trap recipe_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
export LC_ALL=C.UTF-8

missing() {
    recipe_missing "readme_export $what" "$1"
}

"$writer" "$work"
# The tool as the guide calls it.
mkdir "$work/bin"
ln -s "$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")" "$work/bin/woordreeks-export"
export PATH="$work/bin:$PATH"
(cd "$work" && woordreeks-export -o long.csv antwoord.txt)

if [ "$what" = examples ]; then
    mapfile -t markers < <(grep -x '<!-- example: export-[a-z-]* -->' "$guide")
    if ((${#markers[@]} < 2)); then
        echo "fewer than two export examples in $guide" >&2
        exit 1
    fi
    failed=0
    for marker in "${markers[@]}"; do
        recipe_block_after "$marker" >"$work/example"
        command=$(head -n 1 "$work/example")
        if [[ $command != '$ woordreeks-export '* ]]; then
            echo "$marker: the block does not begin with a \$ woordreeks-export line" >&2
            failed=1
            continue
        fi
        tail -n +2 "$work/example" >"$work/expected"
        (cd "$work" && bash -c "${command#\$ }") | tr -d '\r' >"$work/got"
        if ! diff -u "$work/expected" "$work/got"; then
            echo "$marker: the guide shows other output than the tool gives (above)" >&2
            failed=1
        fi
    done
    ((failed == 0)) || exit 1
    echo "the guide's ${#markers[@]} export examples are what the tool prints"
    exit 0
fi

if [ "$what" = libreoffice ]; then
    command -v soffice >/dev/null || missing "LibreOffice Calc (libreoffice-calc-nogui)"
    (cd "$work" && woordreeks-export -o long.csv formulas.txt 2>warning.txt)
    # The warning's last quoted words name the section.
    section=$(sed -n 's/.*"\([^"]*\)"[^"]*$/\1/p' "$work/warning.txt")
    if [ -z "$section" ] || ! grep -qxF -- "#### $section" "$guide"; then
        cat "$work/warning.txt" >&2
        echo "the warning above names no section \"$section\" of $guide" >&2
        exit 1
    fi
    recipe_block_after "<!-- recipe: export-libreoffice -->" >"$work/recipe"
    if [ ! -s "$work/recipe" ]; then
        echo "no code block after <!-- recipe: export-libreoffice --> in $guide" >&2
        exit 1
    fi
    # A profile of its own, so that parallel runs and a LibreOffice the user
    # has open do not meet.
    profile="file://$work/profile"
    (cd "$work" && UserInstallation=$profile bash recipe) >"$work/output.txt" 2>&1 && status=0 || status=$?
    mapfile -t left < <(recipe_office_processes)
    if ((${#left[@]})); then
        echo "LibreOffice left processes running:" "${left[@]}" >&2
        exit 1
    fi
    if ((status != 0)); then
        cat "$work/output.txt" >&2
        echo "the guide's libreoffice import failed" >&2
        exit 1
    fi
    # Every cell of long.ods must be a text cell holding its field of
    # long.csv; a line break in a field is one in its cell.
    (cd "$work" && PYTHONPATH=$recipe_support python3 - <<'PYTHON'
import csv

import ods_cells

with open("long.csv", newline="", encoding="utf-8") as table:
    expected = [[field.replace("\r\n", "\n") for field in row] for row in csv.reader(table)]
got = []
for sheet in ods_cells.sheets("long.ods"):
    for cells, repeated in sheet:
        for cell in cells:
            assert cell.kind in (None, "string") and cell.formula is None, \
                "a %s cell %r in row %d" % (cell.kind, cell.value, len(got) + 1)
        got += [ods_cells.values(cells)] * repeated
while got and not got[-1]:
    got.pop()
for n, (want, have) in enumerate(zip(expected, got), 1):
    while want and want[-1] == "":
        want = want[:-1]
    assert have == want, "row %d: %r, not %r" % (n, have, want)
assert len(got) == len(expected), "%d rows, not %d" % (len(got), len(expected))
cells = sum(len(row) for row in expected)
print("the guide's libreoffice import keeps all %d cells of long.csv as text" % cells)
PYTHON
    )
    cat "$work/warning.txt"
    exit 0
fi

case $what in
r-*)
    command -v Rscript >/dev/null || missing "R (r-base-core)"
    run=(Rscript recipe)
    ;;
pandas-*)
    # Debian's pandas is for Debian's Python, which need not come first in PATH.
    run=()
    for candidate in python3 /usr/bin/python3; do
        if command -v "$candidate" >/dev/null && "$candidate" -c 'import pandas' 2>/dev/null; then
            run=("$candidate" recipe)
            break
        fi
    done
    ((${#run[@]})) || missing "pandas (python3-pandas)"
    ;;
*)
    echo "unknown part $what" >&2
    exit 2
    ;;
esac

recipe_block_after "<!-- recipe: export-$what -->" >"$work/recipe"
if [ ! -s "$work/recipe" ]; then
    echo "no code block after <!-- recipe: export-$what --> in $guide" >&2
    exit 1
fi
(cd "$work" && "${run[@]}") | tr -d '\r' >"$work/got"

case $what in
*-serial-position)
    # Right-position recall by serial position over the four sheets: 60
    # series have a first and a second word, 48 a third, 36 a fourth, 24 a
    # fifth and 12 a sixth. The first sheet recalls all, the second the first
    # two of each series, the third all but the last of each in its place,
    # the fourth nothing; the key's typo costs the second position three.
    cat >"$work/expected" <<'EXPECTED'
1 0.750
2 0.650
3 0.438
4 0.417
5 0.375
6 0.500
EXPECTED
    ;;
*-rescore)
    # The scores the program computes from the sheets saved against the
    # corrected key; they differ from the ones saved against the typo.
    (cd "$work" && woordreeks-export --per-sheet --tolerance 0 -o corrected.csv antwoord-corrected.txt &&
        woordreeks-export --per-sheet --tolerance 0 -o saved.csv antwoord.txt)
    scores_of() {
        python3 - "$1" <<'PYTHON'
import csv, sys
names = ["AnyPositionScore", "RightPositionScore", "SpanScore",
         "SpanScoreBlock1", "SpanScoreBlock2", "SpanScoreBlock3"]
with open(sys.argv[1], newline="", encoding="utf-8") as table:
    rows = list(csv.DictReader(table))
print(",".join(["source_line"] + names))
for row in rows:
    print(",".join([row["source_line"]] + [row["recomputed_" + name] for name in names]))
PYTHON
    }
    scores_of "$work/corrected.csv" >"$work/expected"
    scores_of "$work/saved.csv" >"$work/uncorrected"
    if cmp -s "$work/expected" "$work/uncorrected"; then
        echo "the correction changes no score: the test shows nothing" >&2
        exit 1
    fi
    ;;
esac

if ! diff -u "$work/expected" "$work/got"; then
    echo "the guide's $what recipe gives other results than it must (above)" >&2
    exit 1
fi
echo "the guide's $what recipe reads the export right"
