# AddressSanitizer and UndefinedBehaviorSanitizer for every target, and the run-time defaults
# every executable of such a build carries (cmake/SanitizerDefaults.cpp).
if(PARKLINE_SANITIZERS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Executables that are not position-independent: a sanitized test binary of ours carries near
  # two million relative relocations, which the loader applied at the start of every test
  # process, copying tens of megabytes of data pages; without them an empty run of the largest
  # test binary took 0.11 s instead of 0.17 s, paid by each of the ~950 test processes.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)

  add_library(parkline_sanitizer_defaults OBJECT ${CMAKE_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
endif()

# The targets declared in the folder `dir` (of the build's folders) and below it.
function(parkline_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    parkline_targets_below(${folder} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The executables among them.
function(parkline_executables_below dir out)
  parkline_targets_below(${dir} targets)
  set(found)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Called last, once every target exists: the defaults reach every executable, wherever it is
# declared, with no list of binaries to keep.
function(parkline_give_executables_sanitizer_defaults)
  if(NOT PARKLINE_SANITIZERS)
    return()
  endif()
  parkline_executables_below(${CMAKE_SOURCE_DIR} executables)
  foreach(executable ${executables})
    target_sources(${executable} PRIVATE $<TARGET_OBJECTS:parkline_sanitizer_defaults>)
  endforeach()
endfunction()
