# Runs COMMAND (a list) in a folder of this run alone and passes when it exits 0. Every
# "{folder}" in COMMAND is replaced by that folder, so a tool's data, reports and pictures never
# land where a second run of the same check would write too. Needs OUTPUT_ROOT and NAME.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
string(REPLACE "{folder}" "${DATA_DIR}" command "${COMMAND}")
execute_process(COMMAND ${command} WORKING_DIRECTORY ${DATA_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${command} exited with ${status}; its folder stays: ${DATA_DIR}")
endif()
check_passed()
