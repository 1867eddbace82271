# SPDX-License-Identifier: GPL-3.0-or-later
# The project's version has one home: the first line of debian/changelog,
# "woordreeks (VERSION) DISTRIBUTION; urgency=...". The source package is
# native (the project ships its own debian/), so the package's version is the
# program's, with no Debian revision; a local build between releases appends
# "+dev<time>" (scripts/package-deb.sh).
#
# Included before project(): sets WOORDREEKS_VERSION (the numbers, "1.0") and
# WOORDREEKS_DEBIAN_VERSION (the whole version, "1.0" or
# "1.0+dev20261217093000"), and reconfigures when the changelog changes. Run
# as a script (cmake -P cmake/ProjectVersion.cmake) it prints the program's
# version, or with -DDEBIAN=ON the package's: the reader of the shell scripts
# (scripts/project-version.sh).
set(_changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
file(STRINGS "${_changelog}" _first_line LIMIT_COUNT 1)
# project() takes up to four dot-separated numbers, so the program's version
# must be one: no epoch, no "~rc1". A revision ("-1") is refused: dpkg-source
# builds no native package with one.
if(NOT _first_line MATCHES "^woordreeks \\(([0-9]+(\\.[0-9]+)*)(\\+[A-Za-z0-9.+~]+)?\\) ")
  message(FATAL_ERROR "debian/changelog: the first line must read "
                      "'woordreeks (X.Y) ...', with X.Y numbers and no Debian revision; "
                      "it reads '${_first_line}'")
endif()
set(WOORDREEKS_VERSION "${CMAKE_MATCH_1}")
set(WOORDREEKS_DEBIAN_VERSION "${CMAKE_MATCH_1}${CMAKE_MATCH_3}")

if(CMAKE_SCRIPT_MODE_FILE)
  if(DEBIAN)
    set(_printed "${WOORDREEKS_DEBIAN_VERSION}")
  else()
    set(_printed "${WOORDREEKS_VERSION}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${_printed}")
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_changelog}")
endif()
