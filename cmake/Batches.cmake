# Batched builds: every target's sources compile in batches, so what the headers instantiate
# (JSON, the test framework, the engine's reflection templates) is compiled once a batch instead
# of once a file, and the precompiled headers are loaded once a batch. A batch is a generated
# source that includes its members in order. The sources of a batch share one unit: helpers in
# their anonymous namespaces need names of their own, and a macro a source defines is undefined
# at its end.
option(PARKLINE_BATCHED "Compile every target's sources in batches" ON)
# A sanitizer build of the unit tests took 15 % less CPU in batches of 32 than of 8: the same
# headers' code is generated once for four times as many sources. A change to one source
# recompiles its whole batch.
set(PARKLINE_BATCH_SIZE 32 CACHE STRING "Sources compiled together in one batch")

# Replaces the C++ sources of one target by batches of them; headers, generated sources and
# generator expressions stay as they are.
function(_parkline_batch_target target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  if(NOT sources)
    return()
  endif()
  set(members)
  set(kept)
  foreach(source ${sources})
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      list(APPEND kept ${source})
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    if(path MATCHES "^${CMAKE_SOURCE_DIR}/" AND EXISTS ${path})
      list(APPEND members ${path})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()
  set(batches)
  set(content "")
  set(inBatch 0)
  set(number 0)
  foreach(path ${members} "")
    if(path)
      string(APPEND content "#include \"${path}\"\n")
      math(EXPR inBatch "${inBatch} + 1")
    endif()
    if(inBatch GREATER 0 AND (inBatch EQUAL PARKLINE_BATCH_SIZE OR NOT path))
      set(batch ${CMAKE_BINARY_DIR}/batches/${target}/batch_${number}.cpp)
      # Written only when its list changed, so configuring again recompiles nothing.
      file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
      list(APPEND batches ${batch})
      math(EXPR number "${number} + 1")
      set(content "")
      set(inBatch 0)
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
endfunction()

# Called once every target exists, before anything else adds sources to them.
function(parkline_batch_sources)
  if(NOT PARKLINE_BATCHED)
    return()
  endif()
  parkline_targets_below(${CMAKE_SOURCE_DIR} targets)  # cmake/Sanitizers.cmake
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported AND type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      _parkline_batch_target(${target})
    endif()
  endforeach()
endfunction()
