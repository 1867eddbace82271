# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the tests that run the guides' recipes share, sourced by
# tests/results/readme_recipe_test.sh and tests/export/readme_export_test.sh.
# The sourcing script sets `work` (its scratch folder) and `guide` first,
# and sets `profile` to the LibreOffice profile it starts an office with.

# Where ods_cells.py is, which reads a spreadsheet a recipe wrote, for
# PYTHONPATH.
# shellcheck disable=SC2034  # used by the scripts that source this
recipe_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Skips the test (status 77) with a loud message; where CI is set it fails
# instead, as scripts/install-deps.sh installs every tool there.
recipe_missing() {
    local name=$1 tool=$2
    local message="$name: $tool is not installed (scripts/install-deps.sh installs it)"
    if [ "${CI:-}" = true ]; then
        echo "FAILED $message" >&2
        exit 1
    fi
    printf '\n!!!!!!!!!!\n!!! SKIPPED %s\n!!!!!!!!!!\n\n' "$message" >&2
    exit 77
}

# The first code block after the marker line, as a reader would copy it.
recipe_block_after() {
    awk -v marker="$1" '
        $0 == marker { found = 1; next }
        found && !inside && /^```/ { inside = 1; next }
        inside && /^```/ { exit }
        inside { print }' "${guide:?}"
}

# The processes of the LibreOffice that this test started: those that
# inherited its private profile.
recipe_office_processes() {
    local process
    [ -n "${profile:-}" ] || return 0
    for process in /proc/[0-9]*; do
        if tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "UserInstallation=$profile"; then
            echo "${process#/proc/}"
        fi
    done
}

# A LibreOffice still running (the test was stopped while it converted)
# goes with the test, and only that one; then the scratch folder.
recipe_cleanup() {
    local -a left
    mapfile -t left < <(recipe_office_processes)
    ((${#left[@]} == 0)) || kill "${left[@]}" 2>/dev/null || true
    rm -rf "${work:?}"
}
