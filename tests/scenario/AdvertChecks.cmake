# Whole-game checks with the scripted advert host: SCRIPT in a fresh DATA_DIR (also its working
# folder), then, when given, SECOND_SCRIPT on the same folder (a restart), each headless with
# seed 1 and --advert-host script; both must end with status 0, and what they find is checked by
# their own steps. With CHECK=store the stored records must then hold every offer of the store: the player
# record's balance and flags, and every car owned.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFolder.cmake)
foreach(script ${SCRIPT} ${SECOND_SCRIPT})
  execute_process(
    COMMAND ${GAME} --headless --seed 1 --advert-host script --script ${script} --data-dir ${DATA_DIR}
    WORKING_DIRECTORY ${DATA_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 290)
  message("${script}:\n${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} ended with ${status}")
  endif()
endforeach()

function(read_record id result)
  execute_process(COMMAND ${SAVETOOL} read --data-dir ${DATA_DIR} ${id}
    RESULT_VARIABLE status OUTPUT_VARIABLE record ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "savetool read ${id} failed: ${err}")
  endif()
  string(STRIP "${record}" record)
  set(${result} "${record}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "store")
  read_record(Z2FtZSBkYXRh player)
  set(want "{\"ownedCarIndex\":11,\"playerCoin\":1000000,\"unlockedCheckpoint\":1,\"unlockedCareer\":1,\"isRemovedAds\":true,\"is3x\":true}")
  if(NOT player STREQUAL want)
    message(FATAL_ERROR "the player record holds\n  ${player}\nexpected\n  ${want}")
  endif()
  foreach(i RANGE 0 16)
    read_record(Y2Fy${i} car)
    if(NOT car MATCHES "^\\{\"isCarUnlocked\":true,")
      message(FATAL_ERROR "car ${i} is not owned after the all-cars pack: ${car}")
    endif()
  endforeach()
elseif(DEFINED CHECK AND NOT CHECK STREQUAL "")
  message(FATAL_ERROR "unknown CHECK ${CHECK}")
endif()
check_passed()
