# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Debian packages the scripts need: which are missing, and installing them.
# Sourced (bash); defines functions and installs nothing itself.
#
#   pkg_missing ENTRY...   prints each entry that is not installed, one a
#                          line (of an entry "a|b", either counts, and a is
#                          printed when neither is there)
#   pkg_install ENTRY...   installs the missing ones, quietly and without
#                          recommends; asks apt nothing when none is missing
#   pkg_apt_update         refreshes apt's lists, once per process
#   pkg_sudo               the command prefix for apt: sudo unless root
#
# apt waits up to ten minutes for a lock that another apt holds (an update
# running beside the tests, or a second build on the same machine) rather
# than failing at once.
#
# Installing needs root or sudo.

pkg_sudo=()
if [ "$(id -u)" -ne 0 ]; then pkg_sudo=(sudo); fi
_pkg_updated=

_pkg_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

pkg_missing() {
    local entry p found
    local -a alternatives
    for entry in "$@"; do
        IFS='|' read -r -a alternatives <<<"$entry"
        found=
        for p in "${alternatives[@]}"; do
            if _pkg_installed "$p"; then
                found=1
                break
            fi
        done
        [ -n "$found" ] || echo "${alternatives[0]}"
    done
}

pkg_apt_update() {
    [ -z "$_pkg_updated" ] || return 0
    "${pkg_sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq || return 1
    _pkg_updated=1
}

pkg_install() {
    local -a missing
    mapfile -t missing < <(pkg_missing "$@")
    ((${#missing[@]})) || return 0
    echo "${0##*/}: installing ${missing[*]}" >&2
    pkg_apt_update || return 1
    DEBIAN_FRONTEND=noninteractive "${pkg_sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends \
        "${missing[@]}"
}
