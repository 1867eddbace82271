# SPDX-License-Identifier: GPL-3.0-or-later
# woordreeks_warnings: the warnings of our own code, linked by every target
# of the project and of scripts/windows-smoke. They are errors only where
# WOORDREEKS_WERROR is on: a user's or a packager's build must never fail on
# a warning that a newer compiler adds.
add_library(woordreeks_warnings INTERFACE)
target_compile_options(woordreeks_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  $<$<BOOL:${WOORDREEKS_WERROR}>:-Werror>)
# GCC 12's optimiser reports overlapping copies inside std::string that cannot
# happen (a literal joined to or assigned into a string, GCC bugs 105329 and
# 105651); they stay warnings, so that a Release build with -Werror still builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(woordreeks_warnings INTERFACE -Wno-error=restrict)
endif()
