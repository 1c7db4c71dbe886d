# Run as a script after a GoogleTest binary is built (see TestSuites.cmake): asks the binary for
# its tests and writes one CTest test per suite (or per case, with each_case ON) to `output`.
# Variables: binary, output, labels (a list), timeout, directory (the working directory),
# each_case.
execute_process(COMMAND "${binary}" --gtest_list_tests
  WORKING_DIRECTORY "${directory}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
  TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${output}")
  message(FATAL_ERROR "${binary} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

# A suite line starts in the first column and ends with a dot, perhaps followed by a comment on
# its type parameter ("Suite/0.  # TypeParam = int"); its cases are indented below it.
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(cases_${key})
    list(APPEND suites "${suite}")
  elseif(line MATCHES "^  ([^ ]+)( .*)?$")
    list(APPEND cases_${key} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  file(REMOVE "${output}")
  message(FATAL_ERROR "${binary} lists no test suite:\n${listing}")
endif()

set(text "")
function(add_one name filter)
  # Bracket arguments keep the names' slashes and quotes (parameterised suites) as they are.
  string(APPEND text
    "add_test([==[${name}]==] [==[${binary}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==]"
    " TIMEOUT ${timeout} WORKING_DIRECTORY [==[${directory}]==])\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# A suite of more than `part` cases runs in parts of at most that many, "Suite#1", "Suite#2",
# ...: one long suite would otherwise set the pace of a parallel run, and of a repeated one,
# alone on one core.
set(part 6)
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(cases ${cases_${key}})
  list(LENGTH cases count)
  if(each_case)
    foreach(case IN LISTS cases)
      add_one("${case}" "${case}")
    endforeach()
  elseif(count LESS_EQUAL part)
    add_one("${suite}" "${suite}.*")
  else()
    set(index 0)
    set(number 0)
    while(index LESS count)
      math(EXPR number "${number} + 1")
      math(EXPR last "${index} + ${part} - 1")
      if(last GREATER_EQUAL count)
        math(EXPR last "${count} - 1")
      endif()
      set(filter "")
      foreach(i RANGE ${index} ${last})
        list(GET cases ${i} case)
        string(APPEND filter "${case}:")
      endforeach()
      string(REGEX REPLACE ":$" "" filter "${filter}")
      add_one("${suite}#${number}" "${filter}")
      math(EXPR index "${last} + 1")
    endwhile()
  endif()
endforeach()
file(WRITE "${output}" "${text}")
