# Two runs of the game on one data folder: SCRIPT in a fresh folder, then SECOND_SCRIPT in the
# same folder, each headless with seed 1; both must end with status 0. What the second run
# finds is checked by its own steps.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
foreach(script ${SCRIPT} ${SECOND_SCRIPT})
  execute_process(
    COMMAND ${GAME} --headless --seed 1 --script ${script} --data-dir ${DATA_DIR}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 290)
  message("${script}:\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} ended with ${status}")
  endif()
endforeach()
check_passed()
