#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one recipe of the guide for the researcher, copied out of the guide
# as it stands, on a results table that the program's own save wrote, and
# compares what it read with the records and scores that went in.
#
#   readme_recipe_test.sh RECIPE WRITE_RESULTS_TABLE docs/researcher-guide.md
#
# RECIPE is the name in the guide's "<!-- recipe: NAME -->" marker:
# python-csv, pandas, r-readlines, r-read-csv or libreoffice. After a
# recipe has run, a few lines of this script's own (the reader) print what
# it read, one line per table row: "[record] " and the six scores.
#
# The scripted recipes must also stop with an error, not drop rows, on a
# table holding a byte that Windows-1252 does not define.
#
# A missing tool skips the test (exit status 77) with a loud message, but
# fails it where CI is set: scripts/install-deps.sh installs every tool.
set -euo pipefail
usage="usage: readme_recipe_test.sh RECIPE WRITE_RESULTS_TABLE GUIDE.md"
recipe=${1:?$usage}
writer=${2:?$usage}
guide=${3:?$usage}

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-recipe.XXXXXX")
profile=
# shellcheck source=tests/support/guide-recipes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/guide-recipes.sh"
trap recipe_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Every recipe reads and prints in UTF-8, as on a researcher's machine.
export LC_ALL=C.UTF-8

missing() {
    recipe_missing "readme_recipe $recipe" "$1"
}

# How each recipe is run, and the lines that print what it read.
case $recipe in
python-csv | pandas)
    if [ "$recipe" = pandas ]; then
        # Debian's pandas is for Debian's Python, which need not come first
        # in PATH.
        interpreter=
        for candidate in python3 /usr/bin/python3; do
            if command -v "$candidate" >/dev/null && "$candidate" -c 'import pandas' 2>/dev/null; then
                interpreter=$candidate
                break
            fi
        done
        [ -n "$interpreter" ] || missing "pandas (python3-pandas)"
    else
        interpreter=python3
        command -v "$interpreter" >/dev/null || missing python3
    fi
    run=("$interpreter" recipe)
    if [ "$recipe" = pandas ]; then
        reader='
got = open("got.txt", "w", encoding="utf-8")
if list(results.columns) != ["record"] + SCORES or not all(
        pd.api.types.is_integer_dtype(results[name]) for name in SCORES):
    raise SystemExit("results has the columns %s" % dict(results.dtypes))
for _, row in results.iterrows():
    got.write("[%s] %s\n" % (row["record"], " ".join(str(row[name]) for name in SCORES)))
'
    else
        reader='
got = open("got.txt", "w", encoding="utf-8")
for record, scores in results:
    if list(scores) != SCORES or not all(type(v) is int for v in scores.values()):
        raise SystemExit("scores %r" % scores)
    got.write("[%s] %s\n" % (",".join(record), " ".join(str(scores[name]) for name in SCORES)))
'
    fi
    ;;
r-readlines | r-read-csv)
    command -v Rscript >/dev/null || missing "R (r-base-core)"
    run=(Rscript recipe)
    # shellcheck disable=SC2016 # R's own $, not the shell's
    reader='
got <- file("got.txt", "w", encoding = "UTF-8")
scoreNames <- c("AnyPositionScore", "RightPositionScore", "SpanScore",
                "SpanScoreBlock1", "SpanScoreBlock2", "SpanScoreBlock3")
stopifnot(identical(names(results), c("record", scoreNames)), is.character(results$record),
          all(vapply(results[scoreNames], is.integer, TRUE)))
'
    if [ "$recipe" = r-read-csv ]; then
        # The wide table is the recipe's too: every field in it text, none
        # missing.
        # shellcheck disable=SC2016 # R's own $, not the shell's
        reader+='
stopifnot(all(vapply(wide, is.character, TRUE)), !anyNA(wide))
'
    fi
    # shellcheck disable=SC2016 # R's own $, not the shell's
    reader+='
for (i in seq_len(nrow(results)))
  cat("[", results$record[i], "] ", paste(unlist(results[i, scoreNames]), collapse = " "), "\n",
      sep = "", file = got)
close(got)
'
    ;;
libreoffice)
    command -v soffice >/dev/null || missing "LibreOffice Calc (libreoffice-calc-nogui)"
    run=(bash recipe)
    reader=
    ;;
*)
    echo "unknown recipe $recipe" >&2
    exit 2
    ;;
esac

recipe_block_after "<!-- recipe: $recipe -->" >"$work/recipe"
if [ ! -s "$work/recipe" ]; then
    echo "no code block after <!-- recipe: $recipe --> in $guide" >&2
    exit 1
fi
printf '%s' "$reader" >>"$work/recipe"

# Reads ketres.ods, as LibreOffice saved the import, cell by cell: every
# filled cell must hold text (a number cell would have lost a 007), and the
# cells of a row are the fields of its line.
read_spreadsheet() {
    PYTHONPATH=$recipe_support python3 - <<'PYTHON'
import ods_cells

sheets = ods_cells.sheets("ketres.ods")
assert len(sheets) == 1, "%d sheets" % len(sheets)
with open("got.txt", "w", encoding="utf-8") as got:
    for row, _ in sheets[0]:
        for cell in row:
            assert cell.kind in (None, "string"), "a %s cell: %r" % (cell.kind, cell.value)
            assert (cell.kind is None) == (not cell.paragraphs), "cell %r" % cell.value
        cells = ods_cells.values(row)
        if not cells:
            continue
        assert len(cells) >= 6 and all(c.isdigit() for c in cells[-6:]), cells
        got.write("[%s] %s\n" % (",".join(cells[:-6]), " ".join(cells[-6:])))
PYTHON
}

run_recipe() {
    local folder=$1
    cp "$work/recipe" "$folder/recipe"
    if [ "$recipe" = libreoffice ]; then
        # A profile of its own, so that parallel runs and a LibreOffice the
        # user has open do not meet.
        profile="file://$folder/profile"
        (cd "$folder" && UserInstallation=$profile "${run[@]}") && status=0 || status=$?
        local -a left
        mapfile -t left < <(recipe_office_processes)
        if ((${#left[@]})); then
            echo "LibreOffice left processes running:" "${left[@]}" >&2
            kill "${left[@]}" 2>/dev/null || true
            return 1
        fi
        [ "$status" -eq 0 ] || return "$status"
        (cd "$folder" && read_spreadsheet)
    else
        (cd "$folder" && "${run[@]}")
    fi
}

mkdir "$work/table"
"$writer" "$work/table" "$work/expected.txt"
if ! run_recipe "$work/table" >"$work/output.txt" 2>&1; then
    cat "$work/output.txt" >&2
    echo "the guide's $recipe recipe failed on the program's table" >&2
    exit 1
fi
if ! diff -u "$work/expected.txt" "$work/table/got.txt"; then
    echo "the guide's $recipe recipe read the program's table wrongly; what it printed:" >&2
    cat "$work/output.txt" >&2
    echo "the table was:" >&2
    cat -A "$work/table/ketres.txt" >&2
    exit 1
fi
echo "the guide's $recipe recipe reads the program's table:"
cat "$work/output.txt"

if [ "$recipe" != libreoffice ]; then
    mkdir "$work/undefined"
    "$writer" --undefined-byte "$work/undefined"
    # The recipe itself must stop: the lines of this script's own that
    # follow it create got.txt first.
    if run_recipe "$work/undefined" >"$work/undefined.txt" 2>&1 || [ -e "$work/undefined/got.txt" ]; then
        cat "$work/undefined.txt" >&2
        echo "the guide's $recipe recipe went on past a byte that Windows-1252 does not define" >&2
        exit 1
    fi
    echo "and stops on a byte that Windows-1252 does not define:"
    tail -n 3 "$work/undefined.txt"
fi
