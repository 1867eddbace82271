#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of scripts/build-qt-windows.sh that need no Qt build: the
# fingerprint, the restore from an archive and its refusals, and the seal
# that keeps the clone's path out of a cache. The archives are small fakes
# with the files a cache must hold; a refused archive is tried with
# --dry-run, which says that Qt would be built from source instead of
# building it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
script=$root/scripts/build-qt-windows.sh

tmp=$(mktemp -d "${TMPDIR:-/tmp}/build-qt-windows-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# Never the machine's own cache, whatever a case forgets; and a work folder
# that cannot be made, so that a broken script fails here instead of
# building Qt for half an hour.
touch "$tmp/work"
export WOORDREEKS_QT_CACHE=$tmp/unused/qt WOORDREEKS_QT_WORK=$tmp/work
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The script's functions and settings, in a subshell of the caller's, for
# the cache in WOORDREEKS_QT_CACHE.
load() {
    # shellcheck source=scripts/build-qt-windows.sh
    source "$script"
    [[ $cache == "$tmp"/* ]] || exit 1
    # shellcheck disable=SC2034 # read by the script's functions
    qt_source=$(qt_source_package)
}

fp=$("$script" --fingerprint | sed -n 's/^fingerprint //p')
[[ $fp =~ ^[0-9a-f]{64}$ ]] || {
    echo "FAIL: --fingerprint gave no sha256: $fp" >&2
    exit 1
}

# --- The fingerprint: the same for what builds the same, whatever the
# machine; another for anything that changes the build.
{
    echo "# a comment of another clone"
    echo
    sed '2a\   # an indented comment' "$root/cmake/mingw-w64-x86_64.cmake"
    echo
} >"$tmp/commented.cmake"
sed 's/set(mingw_triplet x86_64-w64-mingw32)/set(mingw_triplet i686-w64-mingw32)/' \
    "$root/cmake/mingw-w64-x86_64.cmake" >"$tmp/other-target.cmake"
grep -q i686 "$tmp/other-target.cmake" || fail "the fixture toolchain did not change"
while IFS='|' read -r what change expect; do
    got=$(
        load
        eval "$change"
        fingerprint
    )
    if [ "$expect" = same ] && [ "$got" != "$fp" ]; then
        fail "fingerprint changed with $what"
    elif [ "$expect" = other ] && [ "$got" = "$fp" ]; then
        fail "fingerprint unchanged with $what"
    fi
done <<'EOF'
another install prefix|cache=/elsewhere/qt; work=/elsewhere/work|same
the toolchain file elsewhere, with comments and blank lines added|toolchain=$tmp/commented.cmake|same
another toolchain target|toolchain=$tmp/other-target.cmake|other
another Qt source version|qt_source=qt6-base=6.4.2+dfsg-11|other
one configure option more|configure_options+=(-DFEATURE_xml=ON)|other
one configure option less|unset 'configure_options[5]'|other
EOF

# --- A fake cache folder with what seal requires. Its toolchain line names
# the toolchain file the way Qt writes it.
make_cache() {
    local dir=$1 f
    shift
    mkdir -p "$dir"
    for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
        plugins/platforms/qwindows.dll lib/cmake/Qt6/Qt6Config.cmake licenses/copyright.debian.txt; do
        mkdir -p "$(dirname "$dir/$f")"
        echo "$f" >"$dir/$f"
    done
    # shellcheck disable=SC2016 # CMake's own ${}, written as Qt writes it
    printf '%s\n' 'set(__qt_initially_configured_toolchain_file "/home/someone/woordreeks/cmake/mingw-w64-x86_64.cmake")' \
        'set(__qt_chainload_toolchain_file "${__qt_initially_configured_toolchain_file}")' \
        >"$dir/lib/cmake/Qt6/qt.toolchain.cmake"
    printf '%s\n' "qt 6.4.2+dfsg-10 mingw-w64 x86_64 shared" "configure 1s build 2s install 3s" "$@" \
        >"$dir/.complete"
}

# make_archive NAME [.complete line...]: a tar.xz of a fake cache.
make_archive() {
    local name=$1
    shift
    rm -rf "$tmp/pack"
    make_cache "$tmp/pack/qt-6.4.2-mingw64" "$@"
    tar -cJf "$tmp/$name.tar.xz" -C "$tmp/pack" qt-6.4.2-mingw64
    rm -rf "$tmp/pack"
}

cleared='set(__qt_initially_configured_toolchain_file "")'

# --- The seal of a build: the toolchain line cleared as the shared archive
# has it, the stamp refused while a file names the clone.
make_cache "$tmp/sealed"
rm "$tmp/sealed/.complete"
# seal stamps fp, the fingerprint that --fingerprint printed above.
(
    load
    seal "$tmp/sealed" "line one" "line two"
) || fail "seal refused a clean install"
[ "$(sed -n 1p "$tmp/sealed/lib/cmake/Qt6/qt.toolchain.cmake")" = "$cleared" ] ||
    fail "seal left the toolchain line: $(sed -n 1p "$tmp/sealed/lib/cmake/Qt6/qt.toolchain.cmake")"
[ "$(cat "$tmp/sealed/.complete")" = "$(printf 'line one\nline two\nfingerprint %s' "$fp")" ] ||
    fail "seal wrote another .complete: $(cat "$tmp/sealed/.complete")"

make_cache "$tmp/naming"
rm "$tmp/naming/.complete"
echo "QMAKE_PRL_BUILD_DIR = $root/build/src/corelib" >"$tmp/naming/lib/Qt6Core.prl"
if out=$(
    load
    seal "$tmp/naming" "line one" 2>&1
); then
    fail "seal stamped an install that names the clone"
fi
[ ! -e "$tmp/naming/.complete" ] || fail "seal wrote .complete for an install that names the clone"
[[ $out == *lib/Qt6Core.prl* ]] || fail "seal did not name the file that holds the clone's path: $out"

# --- Restores. run CACHE ARGS...: the script on that cache; its output in $out.
run() {
    local cache=$1
    shift
    out=$(WOORDREEKS_QT_CACHE=$cache "$script" "$@" 2>&1) || {
        fail "the script failed ($*): $out"
        return 1
    }
}

make_archive good "fingerprint $fp"
cache=$tmp/c1/qt-6.4.2-mingw64
if run "$cache" --archive "$tmp/good.tar.xz"; then
    [[ $out == *"restored into $cache"* ]] || fail "no restore said: $out"
    [ "$(cat "$cache/.complete")" = "$(printf '%s\n' "qt 6.4.2+dfsg-10 mingw-w64 x86_64 shared" \
        "configure 1s build 2s install 3s" \
        "restored from good.tar.xz sha256 $(sha256sum "$tmp/good.tar.xz" | cut -d' ' -f1)" \
        "fingerprint $fp")" ] || fail "the restored .complete: $(cat "$cache/.complete")"
    [ "$(sed -n 1p "$cache/lib/cmake/Qt6/qt.toolchain.cmake")" = "$cleared" ] ||
        fail "the restored toolchain line was not cleared"
    [ -z "$(find "$tmp/c1" -maxdepth 1 -name '*.restore.*')" ] || fail "the restore left its folder"
fi
{ run "$cache" --archive "$tmp/good.tar.xz" &&
    [[ $out == *"already in $cache"* && $out != *checking* ]]; } ||
    fail "a valid cache was not taken as it is: $out"

# A cache of an older script (no fingerprint) or of other options is
# replaced, but not with --dry-run.
other=0000000000000000000000000000000000000000000000000000000000000000
for recorded in "" "$other"; do
    cache=$tmp/c2/qt-6.4.2-mingw64
    rm -rf "$tmp/c2"
    make_cache "$cache" ${recorded:+"fingerprint $recorded"}
    touch "$cache/old-marker"
    says="carries ${recorded:+fingerprint $recorded}${recorded:-no fingerprint}, this script builds fingerprint $fp"
    { run "$cache" --archive "$tmp/good.tar.xz" --dry-run &&
        [[ $out == *"$says"* && $out == *"would restore"* ]]; } ||
        fail "dry run on a cache with \"$recorded\": $out"
    { [ -e "$cache/old-marker" ] && [ -z "$(find "$tmp/c2" -maxdepth 1 -name '*.restore.*')" ]; } ||
        fail "--dry-run changed the cache"
    { run "$cache" --archive "$tmp/good.tar.xz" && [ ! -e "$cache/old-marker" ] &&
        grep -qx "fingerprint $fp" "$cache/.complete"; } || fail "a cache with \"$recorded\" was not replaced: $out"
done

# Refused archives: Qt would be built from source, and the output says why.
make_archive other-fingerprint "fingerprint $other"
make_archive no-fingerprint
make_archive no-core "fingerprint $fp"
mkdir -p "$tmp/pack/qt-6.4.2-mingw64"
tar -xJf "$tmp/no-core.tar.xz" -C "$tmp/pack"
rm "$tmp/pack/qt-6.4.2-mingw64/bin/Qt6Core.dll"
tar -cJf "$tmp/no-core.tar.xz" -C "$tmp/pack" qt-6.4.2-mingw64
tar -xJf "$tmp/good.tar.xz" -C "$tmp/pack"
echo "set(X $root/cmake/x.cmake)" >"$tmp/pack/qt-6.4.2-mingw64/lib/cmake/Qt6/extra.cmake"
tar -cJf "$tmp/naming-clone.tar.xz" -C "$tmp/pack" qt-6.4.2-mingw64
mkdir "$tmp/pack/second"
tar -cJf "$tmp/two-folders.tar.xz" -C "$tmp/pack" qt-6.4.2-mingw64 second
rm -rf "$tmp/pack"
while IFS='|' read -r name says; do
    says=${says//@fp@/$fp}
    says=${says//@other@/$other}
    says=${says//@sum@/$(sha256sum "$tmp/$name.tar.xz" | cut -d' ' -f1)}
    run "$tmp/c3/qt" --archive "$tmp/$name.tar.xz" --dry-run || continue
    [[ $out == *"$says"* ]] || fail "$name: no \"$says\" in: $out"
    [[ $out == *"built from source instead"*"would build from source"* ]] ||
        fail "$name: not refused: $out"
    [ ! -e "$tmp/c3/qt" ] || fail "$name: a refused archive made a cache"
done <<'EOF'
other-fingerprint|its .complete carries fingerprint @other@, this script builds fingerprint @fp@
no-fingerprint|its .complete carries no fingerprint, and its sha256 @sum@ is not among the archives
no-core|lacks bin/Qt6Core.dll
naming-clone|lib/cmake/Qt6/extra.cmake
two-folders|it does not hold one folder with a .complete
EOF

# The table of archives known by their sha256: an entry with the current
# fingerprint lets an archive without one in; an entry with another keeps it
# out. with_table ENTRY ARGS...: the script with that table, in a process of
# its own (so that its errexit holds).
with_table() {
    bash -c 'source "$1"; known_archives=("$2"); shift 2; main "$@"' with_table "$script" "$@"
}
sum=$(sha256sum "$tmp/no-fingerprint.tar.xz" | cut -d' ' -f1)
cache=$tmp/c4/qt-6.4.2-mingw64
out=$(WOORDREEKS_QT_CACHE=$cache with_table "$sum $fp" --archive "$tmp/no-fingerprint.tar.xz" 2>&1) ||
    fail "a known archive was not restored: $out"
grep -qx "fingerprint $fp" "$cache/.complete" 2>/dev/null || fail "a known archive gave no cache: $out"
out=$(WOORDREEKS_QT_CACHE=$tmp/c5/qt with_table "$sum $other" --archive "$tmp/no-fingerprint.tar.xz" \
    --dry-run 2>&1) || fail "the script failed: $out"
[[ $out == *"it is known (sha256 $sum) as made with fingerprint $other, this script builds fingerprint $fp"* ]] ||
    fail "a known archive of another fingerprint was not refused: $out"

if ((failures)); then
    echo "build_qt_windows_test: $failures failure(s)" >&2
    exit 1
fi
echo "build_qt_windows_test: passed"
