# The garage over three runs of the game on one data folder. Coins (30,000) and the first car
# are given through savetool; then each script in SCRIPTS plays headless with seed 1 in that
# folder (screenshots land there too) and must end with status 0: purchases with the mouse and
# a refusal, purchases with the keyboard after a restart, and a second restart that finds all
# of it owned and fitted and drives in Free mode. Last, the stored records hold what was bought.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
function(store identifier record)
  file(WRITE ${DATA_DIR}/given.json "${record}")
  execute_process(COMMAND ${SAVETOOL} write --data-dir ${DATA_DIR} ${identifier}
    INPUT_FILE ${DATA_DIR}/given.json RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "savetool write ${identifier} failed: ${err}")
  endif()
endfunction()
store(Z2FtZSBkYXRh "{\"ownedCarIndex\":0,\"playerCoin\":30000,\"unlockedCheckpoint\":1,\"unlockedCareer\":1,\"isRemovedAds\":false,\"is3x\":false}")
store(Y2Fy0 "{\"isCarUnlocked\":true}")

foreach(script ${SCRIPTS})
  execute_process(
    COMMAND ${GAME} --headless --seed 1 --script ${script} --data-dir ${DATA_DIR}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 190)
  message("${script}:\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} ended with ${status}")
  endif()
endforeach()

function(expect_record identifier wanted)
  execute_process(COMMAND ${SAVETOOL} read --data-dir ${DATA_DIR} ${identifier}
    RESULT_VARIABLE status OUTPUT_VARIABLE stored ERROR_VARIABLE err)
  string(STRIP "${stored}" stored)
  if(NOT status EQUAL 0 OR NOT stored STREQUAL wanted)
    message(FATAL_ERROR "record ${identifier} reads\n  ${stored}${err}\nexpected\n  ${wanted}")
  endif()
endfunction()
expect_record(Z2FtZSBkYXRh "{\"ownedCarIndex\":0,\"playerCoin\":8750,\"unlockedCheckpoint\":1,\"unlockedCareer\":1,\"isRemovedAds\":false,\"is3x\":false}")
expect_record(Y2Fy0 "{\"isCarUnlocked\":true,\"rimIndex\":3,\"colorIndex\":4,\"isEngineUpgraded\":true,\"isBrakeUpgraded\":false,\"isHandlingUpgraded\":false,\"rims\":[true,false,false,true,false,false,false,false],\"colors\":[true,false,false,false,true,false,false,false]}")
expect_record(Y2Fy1 "{\"isCarUnlocked\":true,\"rimIndex\":2,\"colorIndex\":2,\"isEngineUpgraded\":false,\"isBrakeUpgraded\":true,\"isHandlingUpgraded\":false,\"rims\":[true,false,true,false,false,false,false,false],\"colors\":[true,false,true,false,false,false,false,false]}")
expect_record(Y2Fy2 "{\"isCarUnlocked\":true,\"rimIndex\":0,\"colorIndex\":0,\"isEngineUpgraded\":false,\"isBrakeUpgraded\":false,\"isHandlingUpgraded\":false,\"rims\":[true,false,false,false,false,false,false,false],\"colors\":[true,false,false,false,false,false,false,false]}")
expect_record(Y2Fy16 "{\"isCarUnlocked\":false,\"rimIndex\":0,\"colorIndex\":0,\"isEngineUpgraded\":false,\"isBrakeUpgraded\":false,\"isHandlingUpgraded\":false,\"rims\":[true,false,false,false,false,false,false,false],\"colors\":[true,false,false,false,false,false,false,false]}")
check_passed()
