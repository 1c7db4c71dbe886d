# A player record written by savetool is what the game loads: the balance and the unlocked
# levels show in the garage's state at the menu.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
set(record "{\"ownedCarIndex\":3,\"playerCoin\":1500000,\"unlockedCheckpoint\":4,\"unlockedCareer\":7,\"isRemovedAds\":false,\"is3x\":true}")
file(WRITE ${DATA_DIR}/record.json "${record}")
execute_process(COMMAND ${SAVETOOL} write --data-dir ${DATA_DIR} Z2FtZSBkYXRh
  INPUT_FILE ${DATA_DIR}/record.json RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "savetool write failed: ${err}")
endif()
file(WRITE ${DATA_DIR}/script.txt "wait 2\nstate\n")
execute_process(
  COMMAND ${GAME} --headless --seed 1 --script ${DATA_DIR}/script.txt --data-dir ${DATA_DIR}
  WORKING_DIRECTORY ${DATA_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()
string(FIND "${out}" "\"garage\":{\"playerCoin\":1500000,\"ownedCarIndex\":3,\"unlockedCareerLevel\":7,\"unlockedCheckpointLevel\":4," at)
if(at EQUAL -1)
  message(FATAL_ERROR "the game did not load the record savetool wrote")
endif()
check_passed()
