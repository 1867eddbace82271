#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the source package where Debian builds it: in a fresh minimal chroot
# of the machine's own release, with only the build dependencies, as an
# unprivileged user, the package's tests on. Then installs the .deb there,
# starts the program without a display (it must end with status 1 and say
# why) and purges the package.
#
#   tests/package/chroot-build.sh dist/woordreeks_<version>.dsc [OUT-DIR]
#
# The .tar.xz that the .dsc names must lie beside it (scripts/package-deb.sh
# --source puts both in dist/). With OUT-DIR, the .deb built in the chroot is
# copied there and its path is the one line on stdout; everything else goes
# to stderr. Each step says how long it took.
#
# The chroot is made with debootstrap --variant=minbase from the Debian
# mirror that the machine's own apt uses (/etc/apt/sources.list and
# sources.list.d), and its apt reads that mirror's entries for the release,
# its -updates and its -security, with no recommends. It lives in a folder of
# its own under TMPDIR and is removed at the end, whatever happened: every
# mount in it is unmounted first, and if one stays the folder is left where
# it is and the run fails, since removing it would go through the mount.
#
# Needs root (debootstrap, chroot, mount) and the network to the mirror.
set -euo pipefail
exec 3>&1 1>&2
usage="usage: chroot-build.sh SOURCE.dsc [OUT-DIR]"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "$usage" >&2
    exit 2
fi
dsc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=${2:-}
if [ ! -f "$dsc" ] || [[ $dsc != *.dsc ]]; then
    echo "chroot-build: $1 is no .dsc file" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "chroot-build: debootstrap, chroot and mount need root" >&2
    exit 1
fi
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/lib/packages.sh
source "$root_dir/scripts/lib/packages.sh"
pkg_install debootstrap

say() { echo "chroot-build: $*"; }
fail() {
    echo "chroot-build: $*" >&2
    exit 1
}

# The files of the source package: the .dsc and those its Files field names.
source_files=("$dsc")
while read -r name; do
    [ -f "$(dirname "$dsc")/$name" ] || fail "$name, named in ${dsc##*/}, is not beside it"
    source_files+=("$(dirname "$dsc")/$name")
done < <(awk '/^Files:/ { inside = 1; next } /^[^ ]/ { inside = 0 } inside && NF == 3 { print $3 }' "$dsc")
((${#source_files[@]} > 1)) || fail "${dsc##*/} names no files"

# The machine's apt entries of type deb, one a line: URI SUITE KEYRING
# COMPONENTS... (KEYRING "-" where none is named), from both formats.
apt_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '
            /^[[:space:]]*deb[[:space:]]/ {
                sub(/#.*/, "")
                keyring = "-"
                if (match($0, /\[[^]]*\]/)) {
                    options = substr($0, RSTART + 1, RLENGTH - 2)
                    $0 = substr($0, 1, RSTART - 1) substr($0, RSTART + RLENGTH)
                    if (match(options, /signed-by=[^ ]+/))
                        keyring = substr(options, RSTART + 10, RLENGTH - 10)
                }
                line = $2 " " $3 " " keyring
                for (i = 4; i <= NF; i++) line = line " " $i
                print line
            }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            function flush(    u, s, nu, ns, uris, suites) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    nu = split(uri, uris, " ")
                    ns = split(suite, suites, " ")
                    for (u = 1; u <= nu; u++)
                        for (s = 1; s <= ns; s++)
                            print uris[u] " " suites[s] " " (keyring == "" ? "-" : keyring) " " components
                }
                types = uri = suite = components = keyring = enabled = ""
            }
            /^#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            {
                field = tolower($1)
                value = $0
                sub(/^[^:]*:[[:space:]]*/, "", value)
                if (field == "types:") types = value
                else if (field == "uris:") uri = value
                else if (field == "suites:") suite = value
                else if (field == "components:") components = value
                else if (field == "signed-by:") keyring = value
                else if (field == "enabled:") enabled = tolower(value)
            }
            END { flush() }' "$file"
    done
}

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || fail "/etc/os-release names no VERSION_CODENAME"
entries=$(apt_entries | awk -v release="$codename" \
    '$2 == release || $2 == release "-updates" || $2 == release "-security"')
read -r mirror _ keyring _ < <(awk -v release="$codename" '$2 == release { print; exit }' <<<"$entries") ||
    fail "the machine's apt has no entry for $codename to take the mirror from"
say "$codename from $mirror"

scratch=''
chroot_dir=''
# The mount points at or under the scratch folder, deepest first.
mounts_inside() {
    awk -v prefix="$scratch/" '{
            point = $5
            gsub(/\\040/, " ", point)
            if (index(point "/", prefix) == 1) print point
        }' /proc/self/mountinfo | sort -r
}
cleanup() {
    local status=$? point pid stuck=0
    [ -n "$scratch" ] || return 0
    # Processes the build left running in the chroot (none should be) hold
    # its mounts: end them, by their id.
    for pid in /proc/[0-9]*; do
        if [ "$(readlink "$pid/root" 2>/dev/null)" = "$chroot_dir" ]; then
            kill -KILL "${pid#/proc/}" 2>/dev/null || true
        fi
    done
    while read -r point; do
        [ -n "$point" ] || continue
        umount "$point" || true
    done < <(mounts_inside)
    if [ -n "$(mounts_inside)" ]; then
        echo "chroot-build: still mounted, so $scratch is left in place (unmount, then rm -rf --one-file-system it):" >&2
        mounts_inside >&2
        stuck=1
    else
        local removing=$SECONDS
        rm -rf --one-file-system "$scratch"
        say "removed the chroot in $((SECONDS - removing)) s"
    fi
    if ((stuck)) && ((status == 0)); then exit 1; fi
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

started=$SECONDS
phase_started=$SECONDS
phase() {
    say "$1 took $((SECONDS - phase_started)) s"
    phase_started=$SECONDS
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/woordreeks-chroot.XXXXXX")
chroot_dir=$scratch/root
# On a file system mounted nodev or noexec the chroot's /dev/null and its
# programs would not work, and the build would fail far from the cause.
mount_options=$(findmnt -n -o OPTIONS --target "$scratch")
if [[ ,$mount_options, =~ ,(nodev|noexec), ]]; then
    fail "${TMPDIR:-/tmp} is mounted ${BASH_REMATCH[1]}: set TMPDIR to a folder on a file system without it"
fi
keyring_option=()
[ "$keyring" = - ] || keyring_option=(--keyring="$keyring")
debootstrap --variant=minbase "${keyring_option[@]}" "$codename" "$chroot_dir" "$mirror" >"$scratch/debootstrap.log" 2>&1 || {
    tail -n 30 "$scratch/debootstrap.log" >&2
    fail "debootstrap failed (above, the end of its log)"
}
phase "debootstrap"

# The machine's own entries, with the keyrings they name.
: >"$chroot_dir/etc/apt/sources.list"
while read -r uri suite entry_keyring components; do
    options=
    if [ "$entry_keyring" != - ]; then
        options="[signed-by=$entry_keyring] "
        if [ ! -e "$chroot_dir$entry_keyring" ]; then
            mkdir -p "$chroot_dir$(dirname "$entry_keyring")"
            cp "$entry_keyring" "$chroot_dir$entry_keyring"
        fi
    fi
    echo "deb $options$uri $suite $components" >>"$chroot_dir/etc/apt/sources.list"
done <<<"$entries"
cat >"$chroot_dir/etc/apt/apt.conf.d/90woordreeks" <<'EOF'
APT::Install-Recommends "false";
Acquire::Languages "none";
EOF
# The chroot is thrown away: dpkg need not wait for each file to reach the
# disk, and nobody reads its manual pages.
echo force-unsafe-io >"$chroot_dir/etc/dpkg/dpkg.cfg.d/90woordreeks"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
# /proc, and the pseudo-terminals that a console test opens, as on Debian's
# build daemons.
mount --bind /proc "$chroot_dir/proc"
mkdir -p "$chroot_dir/dev/pts"
mount --bind /dev/pts "$chroot_dir/dev/pts"

# Everything in the chroot runs with a clean environment, as on Debian's
# build daemons: nothing of this machine's (CI, a display, a locale) leaks in.
in_chroot() {
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        HOME=/root chroot "$chroot_dir" "$@"
}
as_builder() {
    in_chroot setpriv --reuid=builder --regid=builder --init-groups \
        env HOME=/nonexistent USER=builder LOGNAME=builder "$@"
}

echo 'man-db man-db/auto-update boolean false' | in_chroot debconf-set-selections
in_chroot apt-get update -qq
in_chroot useradd --user-group --no-create-home --home-dir /nonexistent builder
mkdir "$chroot_dir/build"
cp "${source_files[@]}" "$chroot_dir/build/"
in_chroot chown -R builder:builder /build
in_chroot apt-get build-dep -y -qq "/build/${dsc##*/}"
phase "the build dependencies"

as_builder sh -c "cd /build && dpkg-source -x '${dsc##*/}' source"
# Only the tests that need a display server of their own are left out, by
# debian/rules; every other one runs.
as_builder sh -c "cd /build/source && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc -b" ||
    fail "the package build in the chroot failed (above)"
phase "the package build with its tests"

deb=$(cd "$chroot_dir/build" && ls woordreeks_*.deb)
[ "$(wc -l <<<"$deb")" = 1 ] || fail "the build made more than one package: $deb"

in_chroot apt-get install -y -qq "/build/$deb" >/dev/null
# Without a display, the program must end at once, with status 1 and its
# reason; a crash, a hang or silence is a fault.
set +e
said=$(in_chroot timeout 60 /usr/bin/woordreeks 2>&1)
status=$?
set -e
expected="woordreeks: no display to show the window on "
if [ "$status" -ne 1 ] || [[ $said != "$expected"* ]]; then
    fail "woordreeks started without a display ended with status $status, saying: $said"
fi
say "started without a display, woordreeks said: $said"
in_chroot apt-get purge -y -qq woordreeks >/dev/null
# shellcheck disable=SC2016 # dpkg-query's own ${...}
left=$(in_chroot dpkg-query -W -f='${db:Status-Status}' woordreeks 2>/dev/null || true)
if [ -e "$chroot_dir/usr/bin/woordreeks" ] || { [ -n "$left" ] && [ "$left" != not-installed ]; }; then
    fail "apt-get purge left woordreeks behind"
fi
phase "install, start and purge"
if [ -n "$out" ]; then
    mkdir -p "$out"
    cp "$chroot_dir/build/$deb" "$out/"
    echo "$(cd "$out" && pwd)/$deb" >&3
fi
say "built, installed, started and purged $deb in $((SECONDS - started)) s"
