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
set(cases)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  elseif(line MATCHES "^  ([^ ]+)( .*)?$")
    list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(each_case)
  set(names ${cases})
else()
  set(names ${suites})
endif()
if(NOT names)
  file(REMOVE "${output}")
  message(FATAL_ERROR "${binary} lists no test suite:\n${listing}")
endif()

set(text "")
foreach(name IN LISTS names)
  set(filter "${name}")
  if(NOT each_case)
    string(APPEND filter ".*")
  endif()
  # Bracket arguments keep the names' slashes and quotes (parameterised suites) as they are.
  string(APPEND text
    "add_test([==[${name}]==] [==[${binary}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==]"
    " TIMEOUT ${timeout} WORKING_DIRECTORY [==[${directory}]==])\n")
endforeach()
file(WRITE "${output}" "${text}")
