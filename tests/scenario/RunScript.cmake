# Shared start of the checks that read a whole run: plays SCRIPT headless with seed 1 in a
# fresh DATA_DIR, which is also its working folder (its pictures land there), shows its output
# and fails unless the game exits 0. Leaves `out` and `err`; the checker that includes it calls
# check_passed() once it has judged the run.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
execute_process(
  COMMAND ${GAME} --headless --seed 1 --script ${SCRIPT} --data-dir ${DATA_DIR}
  WORKING_DIRECTORY ${DATA_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 590)
message("${out}")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()
