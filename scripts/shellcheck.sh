#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs shellcheck over every shell script of the repository: the files named
# *.sh (the sourced libraries in scripts/lib included, which say their shell
# in a directive) and every other file whose first line starts a shell.
# Files git ignores are left out; new files not yet added are checked.
#
#   scripts/shellcheck.sh   exits non-zero when shellcheck finds anything
set -euo pipefail
cd "$(dirname "$0")/.."

scripts=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -Eq '^#!(/usr)?/bin/(env )?(ba|da|)sh\b'; then
        scripts+=("$file")
    fi
done < <(git ls-files -z --cached --others --exclude-standard)
if ((${#scripts[@]} == 0)); then
    echo "shellcheck.sh: no shell scripts found" >&2
    exit 1
fi
# -x: follow the libraries a script sources, as its source= directives name
# them (from the repository's top).
shellcheck -x "${scripts[@]}"
echo "shellcheck.sh: ${#scripts[@]} scripts clean"
