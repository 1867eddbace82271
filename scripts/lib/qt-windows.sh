# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Where the Qt for Windows lives, for every script that builds with it or
# runs what was built with it. Sourced (bash); sets variables only.
#
#   qt_windows_version   the Qt version, that of Debian's qt6-base-dev, whose
#                        host tools (moc, rcc, uic) serve the cross build
#   qt_windows_cache     the install that scripts/build-qt-windows.sh makes:
#                        WOORDREEKS_QT_CACHE, or qt_windows_default_cache
#
# WOORDREEKS_QT_CACHE is exported with the folder, so that the CMake presets
# for Windows find the same Qt.

qt_windows_version=6.4.2
qt_windows_default_cache=/var/cache/woordreeks/qt-${qt_windows_version}-mingw64
qt_windows_cache=${WOORDREEKS_QT_CACHE:-$qt_windows_default_cache}
export WOORDREEKS_QT_CACHE=$qt_windows_cache
