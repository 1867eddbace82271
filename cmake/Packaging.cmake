# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: whatever the project installs (the executables' own
# install rules, plus the menu entry, the icon and the example files here),
# packed by CPack. scripts/package-deb.sh builds it into dist/.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/woordreeks.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/woordreeks.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/examples/corword.txt ${PROJECT_SOURCE_DIR}/examples/ketres.txt
              ${PROJECT_SOURCE_DIR}/examples/vketres.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/woordreeks/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME woordreeks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Woordreeks)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scores a word-recall answer sheet")
set(CPACK_PACKAGE_DESCRIPTION
    "Woordreeks is a small desktop program for psychology labs. A participant copies\n\
the words they recall into an on-screen answer sheet (in Dutch); the program\n\
scores it against that participant's answer key and appends the scores to the\n\
plain-text results files in the folder it is started in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # woordreeks_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Woordreeks developers <woordreeks@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The dependencies are read off the installed binaries by dpkg-shlibdeps, so
# that they name Debian's own Qt packages at the versions built against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary links but the program needs to show a window: Qt's X11
# platform plugin (only recommended by libqt6gui6), and the fonts its windows
# fall back to where the Windows faces are missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
