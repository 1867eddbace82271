#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and, from it, the binary package, with
# dpkg-buildpackage, in a copy of the source tree (build-deb/), and puts
# both in dist/: woordreeks_<version>.dsc with its woordreeks_<version>.tar.xz,
# and woordreeks_<version>_<arch>.deb.
#
#   scripts/package-deb.sh             a local build: the version of
#                                      debian/changelog with a suffix of the
#                                      build's time, 1.0+dev20261217093000,
#                                      so that each build replaces the one
#                                      installed before
#   scripts/package-deb.sh --release   exactly the version of debian/changelog
#   scripts/package-deb.sh --check     also runs the tests in the package
#                                      build (debian/rules runs them unless
#                                      DEB_BUILD_OPTIONS has nocheck); left
#                                      out by default, since ./test.sh has
#                                      run them already, and they triple the
#                                      build's time
#   scripts/package-deb.sh --source    only the source package, for a build
#                                      elsewhere (./test.sh builds it in a
#                                      clean chroot:
#                                      tests/package/chroot-build.sh)
#
# The build's output goes to stderr; stdout gets only the paths: that of the
# .dsc, then (unless --source) that of the .deb.
# WOORDREEKS_MAINTAINER="Name <address>" names the maintainer of the package
# (default: the one in debian/control).
#
# The source format is 3.0 (native): the project ships its own debian/, and
# the version's one home is debian/changelog, which the CMake build reads, so
# no upstream tarball could leave debian/ out. The source tarball holds the
# files git knows (committed or not, ignored ones left out): dpkg-source run
# in a working tree would also pack its build folders.
#
# Why the suffix: apt and dpkg tell packages apart by their version only, so a
# package rebuilt with the version of the installed one is "already the newest
# version" and is not installed. A release raises the version in a new
# changelog entry (1.0.1); a build between releases sorts after the release it
# was built from, and after every earlier build, but before the next release.
set -euo pipefail
exec 3>&1 1>&2
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

release=0
check=0
source_only=0
for argument in "$@"; do
    case $argument in
        --release) release=1 ;;
        --check) check=1 ;;
        --source) source_only=1 ;;
        *)
            echo "usage: scripts/package-deb.sh [--release] [--check | --source]" >&2
            exit 2
            ;;
    esac
done
if ((check && source_only)); then
    echo "package-deb: --source builds no binary package to test (--check)" >&2
    exit 2
fi
build_options=${DEB_BUILD_OPTIONS:-}
if ((!check)) && [[ " $build_options " != *" nocheck "* ]]; then
    build_options="${build_options:+$build_options }nocheck"
fi

# shellcheck source=scripts/lib/packages.sh
source scripts/lib/packages.sh
# The packaging tools, and what the package's own checks use.
pkg_install debhelper dpkg-dev lintian appstream desktop-file-utils

debian_version=$(scripts/project-version.sh --debian)
maintainer=${WOORDREEKS_MAINTAINER:-$(sed -n 's/^Maintainer: *//p' debian/control)}
if ! [[ $maintainer =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\.[^@\<\>\ ]+\>$ ]]; then
    echo "package-deb: the maintainer must read 'Name <user@host.domain>': '$maintainer'" >&2
    exit 2
fi

version=$debian_version
if ((!release)); then
    version=$debian_version+dev$(date -u +%Y%m%d%H%M%S)
fi

# A copy of the tree as git knows it (changes not yet committed and new files
# included), or as it stands outside git; dpkg-buildpackage writes its
# results beside the source folder, and the copy keeps them out of the
# repository.
stage=$root/build-deb
# dpkg-source names the unpacked source <package>-<version> for a native
# package; a folder named so is packed under that name.
source_dir=$stage/woordreeks-$version
rm -rf "$stage"
mkdir -p "$source_dir"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # shellcheck disable=SC2016 # expanded by the inner sh
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        (cd "$root" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$root" --null -T - -cf - | tar -C "$source_dir" -xf -
    commit=$(git -C "$root" rev-parse --short HEAD)
    if [ -n "$(git -C "$root" status --porcelain)" ]; then commit+=" with changes not committed"; fi
else
    tar -C "$root" --exclude='./build*' --exclude=./dist -cf - . | tar -C "$source_dir" -xf -
    commit="a tree outside git"
fi

awk -v maintainer="$maintainer" '/^Maintainer: / { $0 = "Maintainer: " maintainer } { print }' \
    "$root/debian/control" >"$source_dir/debian/control"
if ((!release)); then
    {
        printf 'woordreeks (%s) UNRELEASED; urgency=medium\n\n' "$version"
        printf '  * Local build of %s from %s.\n\n' "$debian_version" "$commit"
        printf ' -- %s  %s\n\n' "$maintainer" "$(date -R)"
        cat "$root/debian/changelog"
    } >"$source_dir/debian/changelog"
fi

# The build dependencies of debian/control, when any is missing; those of
# the tests only for a build that runs them. The source package needs none:
# only debian/rules clean runs, on the fresh copy, with debhelper alone.
dpkg_profiles=()
apt_profiles=()
if [[ " $build_options " == *" nocheck "* ]]; then
    dpkg_profiles=(-Pnocheck)
    apt_profiles=(--build-profiles=nocheck)
fi
if ((!source_only)) && ! (cd "$source_dir" && dpkg-checkbuilddeps "${dpkg_profiles[@]}") 2>/dev/null; then
    echo "package-deb: installing the build dependencies"
    pkg_apt_update
    DEBIAN_FRONTEND=noninteractive "${pkg_sudo[@]}" apt-get build-dep -y -qq \
        "${apt_profiles[@]}" "$source_dir"
fi

started=$SECONDS
build=()
((!source_only)) || build=(-S -d)
(cd "$source_dir" && DEB_BUILD_OPTIONS=$build_options dpkg-buildpackage -us -uc "${build[@]}" "${dpkg_profiles[@]}" -j"$(nproc)")
echo "package-deb: built in $((SECONDS - started)) s"

dsc=woordreeks_$version.dsc
made=("$dsc" "woordreeks_$version.tar.xz")
if ((!source_only)); then
    deb=woordreeks_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
    made+=("$deb")
fi
for built in "${made[@]}"; do
    [ -f "$stage/$built" ] || {
        echo "package-deb: dpkg-buildpackage made no $stage/$built" >&2
        exit 1
    }
done
mkdir -p dist
rm -f dist/woordreeks_*.deb dist/woordreeks_*.dsc dist/woordreeks_*.tar.xz
for built in "${made[@]}"; do
    cp "$stage/$built" dist/
done
printf '%s\n' "$root/dist/$dsc" >&3
((source_only)) || printf '%s\n' "$root/dist/$deb" >&3
