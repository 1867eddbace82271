# SPDX-License-Identifier: GPL-3.0-or-later
# woordreeks_fonts: the faces the windows ask for (Fonts.cpp), a library of
# its own. scripts/windows-smoke, a CMake project of its own, includes this
# file and so builds the one library the program links, from this one
# definition, rather than naming ui's sources itself. Needs Qt6::Gui and
# woordreeks_warnings.
add_library(woordreeks_fonts STATIC ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp)
target_include_directories(woordreeks_fonts PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(woordreeks_fonts PUBLIC Qt6::Gui PRIVATE woordreeks_warnings)
