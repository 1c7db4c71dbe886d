# One CTest test per test suite of a GoogleTest binary, instead of one per test case.
#
# Every test process of a sanitizer build pays about 0.15 s before its first test runs (loading
# a large binary, mapping the shadow memory, the leak check at exit); at one process a case that
# was half of the unit tests' time on two cores. A suite's cases share a fixture and are written
# to run one after another, so a process a suite keeps the cost to a few hundred processes while
# `ctest -R` and `--repeat until-fail` still pick out and repeat one suite. A failing case is
# named in its suite's output. A suite of more than six cases runs in parts ("Suite#1", ...), so
# no one suite holds up a parallel run.
#
# parkline_add_test_suites(target LABELS label [TIMEOUT seconds] [EACH_CASE]): registers the
# suites once the target is built (the suites are read from the binary itself, so a new suite
# needs no CMake edit), each with the labels given. EACH_CASE registers every case on its own
# instead, for binaries whose cases each run the game for seconds and are best spread over the
# cores.
function(parkline_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EACH_CASE" "TIMEOUT" "LABELS")
  set(each_case OFF)
  if(arg_EACH_CASE)
    set(each_case ON)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 600)
  endif()
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "binary=$<TARGET_FILE:${target}>" -D "output=${suites_file}"
      -D "labels=${arg_LABELS}" -D "timeout=${arg_TIMEOUT}" -D "directory=${CMAKE_CURRENT_BINARY_DIR}" -D "each_case=${each_case}"
      -P ${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake
    BYPRODUCTS ${suites_file}
    VERBATIM)
  # The list is written when the binary links: a change to how it is written links again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/ListTestSuites.cmake)
  # Until the binary is built its suites are unknown; a stand-in test with the same labels fails
  # instead, so a run of those labels before the build never passes by leaving the binary out.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "  set_tests_properties(${target}_NOT_BUILT PROPERTIES LABELS \"${arg_LABELS}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  if("unit" IN_LIST arg_LABELS)
    parkline_unit_tests_run(${target})
  endif()
endfunction()

# What the unit tests run, gathered into the target `unit_tests`: ./test builds that in the
# sanitizer tree instead of everything, so the game, the benchmarks and the tools no unit test
# runs are not compiled there a second time. GoogleTest binaries with the label "unit" join by
# themselves; parkline_unit_tests_run(targets...) adds the tools a unit test runs.
function(parkline_unit_tests_run)
  set_property(GLOBAL APPEND PROPERTY PARKLINE_UNIT_TEST_TARGETS ${ARGN})
endfunction()

# Called last, once every target exists.
function(parkline_add_unit_tests_target)
  get_property(targets GLOBAL PROPERTY PARKLINE_UNIT_TEST_TARGETS)
  add_custom_target(unit_tests)
  if(targets)
    add_dependencies(unit_tests ${targets})
  endif()
endfunction()
