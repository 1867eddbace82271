# SPDX-License-Identifier: GPL-3.0-or-later
# What the project installs on Linux besides its executables: the menu entry,
# the icon, the AppStream metainfo, the manual pages and the example files.
# The Debian package (debian/, built by scripts/package-deb.sh) packs what
# these rules and the executables' own install rules put in place.
include(GNUInstallDirs)

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
if(WOORDREEKS_GUI)
  install(FILES ${_linux}/woordreeks.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${_linux}/woordreeks.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  install(FILES ${_linux}/io.github.woordreeks.woordreeks.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${_linux}/woordreeks.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${_linux}/woordreeks-check.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/examples/corword.txt ${PROJECT_SOURCE_DIR}/examples/ketres.txt
              ${PROJECT_SOURCE_DIR}/examples/vketres.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/woordreeks/examples)
