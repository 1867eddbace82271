# SPDX-License-Identifier: GPL-3.0-or-later
# woordreeks_system_sources(<target> [IN <folder>]
#                           [POSIX <file>...] [WINDOWS <file>...]
#                           [POSIX_LIBRARIES <library>...]
#                           [WINDOWS_LIBRARIES <library>...])
#
# Adds to <target> the sources of the system it is built for: the POSIX
# files from <folder>/posix/, the Windows files from <folder>/windows/
# (<folder> is relative to the calling CMakeLists.txt, by default its own
# folder), and links that system's libraries privately.
#
# Both lists must name files that exist, whichever system builds, so that
# a Linux developer who renames or adds a Windows source learns of a typo
# at once rather than from the cross-build.
function(woordreeks_system_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "IN" "POSIX;WINDOWS;POSIX_LIBRARIES;WINDOWS_LIBRARIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "woordreeks_system_sources(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "woordreeks_system_sources: no target ${target}")
  endif()
  set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  if(DEFINED arg_IN)
    set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${arg_IN})
  endif()

  foreach(system posix windows)
    string(TOUPPER ${system} list)
    set(${system}_files)
    foreach(file IN LISTS arg_${list})
      # A word without an extension is a misspelt keyword swallowed by the
      # list before it, not a source.
      if(NOT file MATCHES "\\.")
        message(FATAL_ERROR "woordreeks_system_sources(${target}): ${file} is no file name; the "
                            "keywords are IN, POSIX, WINDOWS, POSIX_LIBRARIES and WINDOWS_LIBRARIES")
      endif()
      set(path ${folder}/${system}/${file})
      if(NOT EXISTS ${path})
        message(FATAL_ERROR "woordreeks_system_sources(${target}): no ${path}")
      endif()
      list(APPEND ${system}_files ${path})
    endforeach()
  endforeach()

  if(WIN32)
    set(system windows)
  else()
    set(system posix)
  endif()
  string(TOUPPER ${system} list)
  target_sources(${target} PRIVATE ${${system}_files})
  if(arg_${list}_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${arg_${list}_LIBRARIES})
  endif()
endfunction()
