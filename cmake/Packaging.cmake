# SPDX-License-Identifier: GPL-3.0-or-later
# What the project installs on Linux besides its executables: the menu entry,
# the icon, the AppStream metainfo, the manual pages and the example files.
# The Debian package (debian/, built by scripts/package-deb.sh) packs what
# these rules and the executables' own install rules put in place.
include(GNUInstallDirs)

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
if(WOORDREEKS_GUI)
  install(FILES ${_linux}/woordreeks.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  # The icon: its SVG source, and the PNG sizes of the hicolor theme that
  # menus and docks that draw no SVG take, rendered at build time.
  set(_icon ${PROJECT_SOURCE_DIR}/packaging/icon/woordreeks.svg)
  install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  find_program(WOORDREEKS_RSVG_CONVERT rsvg-convert)
  if(WOORDREEKS_RSVG_CONVERT)
    set(_pngs)
    foreach(size 16 22 24 32 48 64 128 256)
      set(_png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/woordreeks.png)
      add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/render-icon.sh ${_icon} ${_png} ${size}
        DEPENDS ${_icon} ${PROJECT_SOURCE_DIR}/scripts/render-icon.sh
        COMMENT "Rendering the ${size}x${size} icon")
      list(APPEND _pngs ${_png})
      install(FILES ${_png}
              DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(woordreeks_icons ALL DEPENDS ${_pngs})
  else()
    message(STATUS "rsvg-convert (Debian package librsvg2-bin) is missing: the icon is "
                    "installed as SVG only, without the PNG sizes")
  endif()
  install(FILES ${_linux}/io.github.woordreeks.woordreeks.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${_linux}/woordreeks.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${_linux}/woordreeks-check.1 ${_linux}/woordreeks-export.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/examples/corword.txt ${PROJECT_SOURCE_DIR}/examples/ketres.txt
              ${PROJECT_SOURCE_DIR}/examples/vketres.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/woordreeks/examples)
