# Precompiled third-party headers. Only headers from outside the repository go in here, so
# editing the game's own code never rebuilds a precompiled header. JSON, the test framework and
# the maths library are parsed again by nearly every translation unit; a precompiled copy saves
# most of that parsing.
#
# Building one precompiled header costs as much as compiling two or three ordinary sources, so
# targets share them: every target whose compiler flags come out the same (the same
# definitions and options from the libraries it links) uses one copy, built by a small object
# library of its own. A copy is only usable with the flags it was built with; when they differ
# after all, the compiler warns (-Winvalid-pch) and reads the headers as text, which is slower
# but still right.
option(PARKLINE_PCH "Precompile the heavy third-party headers" ON)

set(PARKLINE_PCH_CODE_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
set(PARKLINE_PCH_TEST_HEADERS ${PARKLINE_PCH_CODE_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# parkline_precompile(target code|test): the target will share the precompiled code or test
# headers. The sharing is settled once every target exists (parkline_share_precompiled_headers).
function(parkline_precompile target kind)
  if(PARKLINE_PCH)
    set_property(GLOBAL APPEND PROPERTY PARKLINE_PCH_TARGETS ${target})
    set_property(TARGET ${target} PROPERTY PARKLINE_PCH_KIND ${kind})
    # Imported targets (pkg-config's, a package's) are seen only in the folder that found them,
    # so what they add to the flags is written down there, once the folder is complete.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _parkline_pch_note_imported ${target})")
  endif()
endfunction()

# Flags the imported targets among `items` pass on, following their own links.
function(_parkline_pch_imported_flags out)
  set(seen)
  set(flags)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      continue()
    endif()
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${item} ${property})
      if(NOT values)
        continue()
      endif()
      if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
        list(APPEND queue ${values})
      elseif(property STREQUAL "INTERFACE_COMPILE_DEFINITIONS")
        list(TRANSFORM values PREPEND "DEF:")
        list(APPEND flags ${values})
      else()
        list(APPEND flags ${values})
      endif()
    endforeach()
  endwhile()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

function(_parkline_pch_note_imported target)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  _parkline_pch_imported_flags(flags ${links})
  _parkline_pch_imported_flags(interface_flags ${interface})
  set_property(TARGET ${target} PROPERTY PARKLINE_PCH_IMPORTED_FLAGS "${flags}")
  set_property(TARGET ${target} PROPERTY PARKLINE_PCH_IMPORTED_INTERFACE_FLAGS "${interface_flags}")
endfunction()

# Collects the compile definitions and options a target receives from everything it links,
# walking the link interface. Warnings and the game's own PARKLINE_ definitions are left out:
# neither changes what the third-party headers compile to.
function(_parkline_pch_flags target out)
  set(seen)
  set(flags)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    set(properties INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_LIBRARIES
      PARKLINE_PCH_IMPORTED_INTERFACE_FLAGS)
    if(item STREQUAL target)
      list(APPEND properties COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES
        PARKLINE_PCH_IMPORTED_FLAGS)
    endif()
    foreach(property ${properties})
      get_target_property(values ${item} ${property})
      if(NOT values)
        continue()
      endif()
      if(property MATCHES "LINK_LIBRARIES$")
        list(APPEND queue ${values})
      elseif(property MATCHES "^PARKLINE_PCH_")
        list(APPEND flags ${values})
      elseif(property MATCHES "DEFINITIONS$")
        foreach(value ${values})
          if(NOT value MATCHES "^PARKLINE_")
            list(APPEND flags "DEF:${value}")
          endif()
        endforeach()
      else()
        foreach(value ${values})
          if(NOT value MATCHES "^-W")
            list(APPEND flags "${value}")
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# Groups the registered targets by kind and flags; each group gets one precompiled copy.
function(parkline_share_precompiled_headers)
  get_property(targets GLOBAL PROPERTY PARKLINE_PCH_TARGETS)
  set(groups)
  foreach(target ${targets})
    get_target_property(kind ${target} PARKLINE_PCH_KIND)
    _parkline_pch_flags(${target} flags)
    string(MD5 key "${kind};${flags}")
    if(NOT key IN_LIST groups)
      list(APPEND groups ${key})
      list(LENGTH groups number)
      set(origin parkline_pch_${kind}_${number})
      set(source ${CMAKE_BINARY_DIR}/pch/${origin}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled headers shared by targets with the same flags.\n")
      add_library(${origin} OBJECT ${source})
      # The origin compiles with exactly the flags it stands for, no more.
      set(definitions ${flags})
      list(FILTER definitions INCLUDE REGEX "^DEF:")
      list(TRANSFORM definitions REPLACE "^DEF:" "")
      set(options ${flags})
      list(FILTER options EXCLUDE REGEX "^DEF:")
      target_compile_definitions(${origin} PRIVATE ${definitions})
      target_compile_options(${origin} PRIVATE ${options})
      if(kind STREQUAL "test")
        target_precompile_headers(${origin} PRIVATE ${PARKLINE_PCH_TEST_HEADERS})
      else()
        target_precompile_headers(${origin} PRIVATE ${PARKLINE_PCH_CODE_HEADERS})
      endif()
      set(origin_${key} ${origin})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${origin_${key}})
  endforeach()
endfunction()
