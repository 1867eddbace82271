#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# xs_start (scripts/lib/xsession.sh) as two users on one machine, one after the
# other and back: root and the unprivileged user that runs the Windows tests
# (made here if missing, as scripts/lib/wine-session.sh makes it). Each must get
# its screen whoever started one first. Needs root; exits 77 (skipped)
# without it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
user=woordreeks-wine

if [ "$(id -u)" -ne 0 ]; then
    echo "xsession_users_test: needs root to start a screen as another user; skipped"
    exit 77
fi
id "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$user"

# Starts a screen, checks that a client can reach it, and ends it.
# shellcheck disable=SC2016 # expanded by the bash that runs it
start_and_stop='
    source "$1/scripts/lib/xsession.sh"
    trap xs_stop EXIT
    xs_start 640x480 || exit 1
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null || exit 1
    echo "$(id -un) had display $DISPLAY"'

failures=0
for who in root "$user" root "$user"; do
    if [ "$who" = root ]; then
        run=(bash -c "$start_and_stop" bash "$root")
    else
        # The caller's TMPDIR may be a folder only root can write.
        run=(runuser -u "$who" -- env TMPDIR=/tmp bash -c "$start_and_stop" bash "$root")
    fi
    if ! "${run[@]}" 2>"/tmp/xsession-users.$$.log"; then
        echo "xsession_users_test: xs_start failed as $who:" >&2
        cat "/tmp/xsession-users.$$.log" >&2
        failures=$((failures + 1))
    fi
    rm -f "/tmp/xsession-users.$$.log"
done
for who in root "$user"; do
    lock=/tmp/woordreeks-xvfb.$(id -u "$who").lock
    owner=$(stat -c %U "$lock" 2>/dev/null || echo none)
    if [ "$owner" != "$who" ]; then
        echo "xsession_users_test: $lock belongs to $owner, not $who" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0))
