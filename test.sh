#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: a normal build, one
# with the address and undefined-behaviour sanitizers, and a Release build,
# whose optimiser warns of things the others do not. Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

jobs=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DWOORDREEKS_WERROR=ON
cmake --build build -j "$jobs"
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWOORDREEKS_SANITIZE=ON -DBUILD_TESTING=ON -DWOORDREEKS_WERROR=ON
cmake --build build-asan -j "$jobs"
echo "== sanitizer tests"
ASAN_OPTIONS=${ASAN_OPTIONS:-} UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE gui-e2e

echo "== release build"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DWOORDREEKS_WERROR=ON
cmake --build build-release -j "$jobs"
echo "== release tests"
ctest --test-dir build-release --output-on-failure -j "$jobs" -LE gui-e2e

echo "== Debian package (scripts/package-deb.sh, then tests/package/check-deb.sh)"
deb=$(./scripts/package-deb.sh | tail -n 1)
tests/package/check-deb.sh "$deb"

echo "== Windows tests under Wine (scripts/test-windows.sh)"
qt_windows=${WOORDREEKS_QT_CACHE:-/var/cache/woordreeks/qt-6.4.2-mingw64}
if [ -e "$qt_windows/.complete" ]; then
    ./scripts/test-windows.sh
else
    echo "SKIPPED the Windows tests: no Qt for Windows in $qt_windows" \
        "(scripts/build-qt-windows.sh builds it once, in about 35 minutes on 2 cores)"
fi
