#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package dist/woordreeks_<version>_amd64.deb: a release
# build without the tests, in its own build folder, packed by CPack from
# everything the project installs.
#
#   scripts/package-deb.sh    the build's output goes to stderr; stdout gets
#                             only the package's path
set -euo pipefail
exec 3>&1 1>&2
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build_dir=${WOORDREEKS_DEB_BUILD_DIR:-build-deb}

# dpkg-shlibdeps (dpkg-dev) reads the dependencies off the binaries.
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed'; then
    ./scripts/install-deps.sh
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
mkdir -p dist
(cd "$build_dir" && cpack -G DEB)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb=dist/woordreeks_${version}_amd64.deb
[ -f "$deb" ] || {
    echo "cpack made no $deb" >&2
    exit 1
}
echo "$root/$deb" >&3
