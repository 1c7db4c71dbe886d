# Runs the game once, in a folder of its own that holds its data and any picture its script
# takes, and checks its exit status and, when asked, a text in its output.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
execute_process(
  COMMAND ${GAME} ${ARGS} --data-dir ${DATA_DIR}
  WORKING_DIRECTORY ${DATA_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 590)
message("${out}")
message("${err}")
if(NOT "${status}" STREQUAL "${EXPECT_STATUS}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}")
endif()
if(EXPECT_OUTPUT)
  string(FIND "${out}" "${EXPECT_OUTPUT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output does not contain: ${EXPECT_OUTPUT}")
  endif()
endif()
if(EXPECT_ERROR)
  string(FIND "${err}" "${EXPECT_ERROR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the error output does not contain: ${EXPECT_ERROR}")
  endif()
endif()
check_passed()
