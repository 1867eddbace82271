#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: a normal build, one
# with the address and undefined-behaviour sanitizers, and a Release build,
# whose optimiser warns of things the others do not; then the Debian source
# package, built with its tests in a fresh chroot that debootstrap makes from
# the machine's Debian mirror (tests/package/chroot-build.sh: the network
# and about 1.5 GB in TMPDIR while it runs). Exits non-zero on any failure.
#
# The Windows suite (scripts/test-windows.sh) runs in every run: when no
# valid Qt for Windows is there, scripts/build-qt-windows.sh restores it from
# an archive, or builds it (about 35 minutes on 2 cores). Only
# WOORDREEKS_SKIP_WINDOWS=1 leaves it out, and says so.
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=scripts/lib/qt-windows.sh
source scripts/lib/qt-windows.sh

case ${1:-} in
"") ;;
-h | --help)
    cat <<EOF
Usage: ./test.sh

Installs what is missing, builds, and runs every test, the Windows suite under
Wine included. Variables:

  WOORDREEKS_QT_ARCHIVE=FILE   restore the Qt for Windows from this archive
                               (a tar.xz of the cache folder) when the cache
                               is missing or not valid, instead of building it
                               from source (about 35 minutes on 2 cores)
  WOORDREEKS_QT_CACHE=DIR      the Qt for Windows
                               (default $qt_windows_default_cache)
  WOORDREEKS_SKIP_WINDOWS=1    leave the Windows suite out (said at the end)
EOF
    exit 0
    ;;
*)
    echo "test.sh takes no arguments (--help names its variables)" >&2
    exit 2
    ;;
esac
case ${WOORDREEKS_SKIP_WINDOWS:-0} in
0 | 1) ;;
*)
    echo "test.sh: WOORDREEKS_SKIP_WINDOWS is \"$WOORDREEKS_SKIP_WINDOWS\": set it to 1 to skip the" \
        "Windows suite, or leave it unset" >&2
    exit 2
    ;;
esac

./scripts/install-deps.sh

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
echo "== shellcheck"
scripts/shellcheck.sh
echo "== REUSE (reuse lint)"
reuse lint
# The licence text at the top, where readers and forges look for it, and
# the one that REUSE reads.
cmp LICENSE LICENSES/GPL-3.0-or-later.txt

echo "== tests of the scripts"
tests/scripts/build_qt_windows_test.sh
tests/scripts/build_windows_stage_test.sh

jobs=$(nproc)

echo "== build"
cmake --preset dev
cmake --build --preset dev -j "$jobs"
echo "== tests"
ctest --preset dev -j "$jobs"

echo "== sanitizer build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
echo "== sanitizer tests"
ASAN_OPTIONS=${ASAN_OPTIONS:-} ctest --preset asan -j "$jobs"

echo "== release build"
cmake --preset release
cmake --build --preset release -j "$jobs"
echo "== release tests"
ctest --preset release -j "$jobs"

echo "== Debian source package (scripts/package-deb.sh --source)"
dsc=$(./scripts/package-deb.sh --source)
# The one package build with tests: where Debian builds, in a clean chroot
# with only the build dependencies; its .deb is the one checked here.
echo "== Debian package built in a clean chroot (tests/package/chroot-build.sh)"
deb=$(tests/package/chroot-build.sh "$dsc" dist)
echo "== Debian packages checked (tests/package/check-deb.sh)"
tests/package/check-deb.sh "$deb" "$dsc"

skipped_windows() {
    echo "!!! SKIPPED the Windows suite: WOORDREEKS_SKIP_WINDOWS=1 is set." \
        "Nothing was tested under Wine; unset WOORDREEKS_SKIP_WINDOWS to run it."
}
if [ "${WOORDREEKS_SKIP_WINDOWS:-0}" = 1 ]; then
    skipped_windows
else
    echo "== Qt for Windows (scripts/build-qt-windows.sh)"
    ./scripts/build-qt-windows.sh
    echo "== Windows tests under Wine (scripts/test-windows.sh)"
    ./scripts/test-windows.sh
fi

if [ "${WOORDREEKS_SKIP_WINDOWS:-0}" = 1 ]; then
    skipped_windows
fi
echo "test.sh: passed"
