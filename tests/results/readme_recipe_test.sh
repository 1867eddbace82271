#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Python recipe of the README on a results table that the program's
# own save wrote, and checks what it reads out of it.
#
#   readme_recipe_test.sh WRITE_RESULTS_TABLE README.md
set -euo pipefail
writer=${1:?usage: readme_recipe_test.sh WRITE_RESULTS_TABLE README.md}
readme=${2:?usage: readme_recipe_test.sh WRITE_RESULTS_TABLE README.md}

work=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-recipe.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The first python block after the marker, as a reader would copy it.
awk '/<!-- recipe: python-csv -->/ { found = 1; next }
     found && /^```python/ { inside = 1; next }
     inside && /^```/ { exit }
     inside { print }' "$readme" >"$work/recipe.py"
if [ ! -s "$work/recipe.py" ]; then
    echo "no python recipe found in $readme" >&2
    exit 1
fi

"$writer" "$work"
(cd "$work" && python3 recipe.py) >"$work/got.txt"

cat >"$work/expected.txt" <<'EXPECTED'
['P001', '21', 'V'] {'AnyPositionScore': 60, 'RightPositionScore': 60, 'SpanScore': 60, 'SpanScoreBlock1': 20, 'SpanScoreBlock2': 20, 'SpanScoreBlock3': 20}
['P002', 'extra', '', '19'] {'AnyPositionScore': 0, 'RightPositionScore': 0, 'SpanScore': 0, 'SpanScoreBlock1': 0, 'SpanScoreBlock2': 0, 'SpanScoreBlock3': 0}
['P003 "Émile"'] {'AnyPositionScore': 59, 'RightPositionScore': 59, 'SpanScore': 57, 'SpanScoreBlock1': 17, 'SpanScoreBlock2': 20, 'SpanScoreBlock3': 20}
EXPECTED
if ! diff -u "$work/expected.txt" "$work/got.txt"; then
    echo "the README's Python recipe read the table wrongly; the table was:" >&2
    od -c "$work/ketres.txt" | head -20 >&2
    exit 1
fi
echo "the README's Python recipe reads the program's table"
