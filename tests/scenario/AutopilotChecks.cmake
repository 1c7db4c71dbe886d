# Whole-game checks of levels played to their end, read from the state lines and the stored
# player record (decoded with savetool).
#   CHECK=career      the autopilot completes career level 1: panel 2, coins paid, level 2
#                     unlocked and stored; the menu then shows the new balance.
#   CHECK=checkpoint  the autopilot completes checkpoint level 1: panel 3, coins paid, the next
#                     checkpoint level unlocked and stored.
#   CHECK=time_up     a car standing still runs out of time: panel 1 with "timeIsUp", nothing paid.
#   CHECK=drift       a drift run of drift circles pays more than the 100 a run without drifting pays.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${GAME} --headless --seed 1 --script ${SCRIPT} --data-dir ${DATA_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 590)
message("${out}")
message("${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()

# The state lines of the run, in order.
string(REGEX MATCHALL "\\{\"scene\":[^\n]*" states "${out}")
list(LENGTH states state_count)
if(state_count EQUAL 0)
  message(FATAL_ERROR "the run printed no state line")
endif()
list(GET states 0 first)

function(expect_in text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()

function(coins_of text out_var)
  string(REGEX MATCH "\"coins\":(-?[0-9]+)" found "${text}")
  if(NOT found)
    message(FATAL_ERROR "no coins in ${text}")
  endif()
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(stored_player out_var)
  execute_process(COMMAND ${SAVETOOL} read --data-dir ${DATA_DIR} Z2FtZSBkYXRh
    RESULT_VARIABLE status OUTPUT_VARIABLE record ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "savetool read failed: ${err}")
  endif()
  string(STRIP "${record}" record)
  set(${out_var} "${record}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "career")
  expect_in("${out}" "\\{\"autopilot\":\"finished\"" "the autopilot did not finish")
  expect_in("${first}" "\"activePanels\":\\[\"Panels/CareerComplete\"\\]" "career result panel")
  expect_in("${first}" "\"outcome\":\\{\"state\":\"success\",\"panel\":2," "career outcome")
  expect_in("${first}" "\"unlockedCareer\":2," "level 2 unlocked")
  coins_of("${first}" paid)
  # Level 1 pays its bonus of 100 and 10 for each green light and signal on the way.
  if(paid LESS 100)
    message(FATAL_ERROR "career level 1 paid ${paid} coins, at least its bonus of 100 expected")
  endif()
  stored_player(record)
  expect_in("${record}" "\"playerCoin\":${paid}," "stored coins")
  expect_in("${record}" "\"unlockedCareer\":2," "stored unlocked level")
  # Back in the menu: the balance label shows what was paid.
  expect_in("${out}" "\"path\":\"Canvas/CoinBar/CoinText\",\"field\":\"Text.text\",\"value\":\"${paid}\"" "menu balance")
  list(GET states -1 last)
  expect_in("${last}" "^\\{\"scene\":0," "back in the menu")
elseif(CHECK STREQUAL "checkpoint")
  expect_in("${out}" "\\{\"autopilot\":\"finished\"" "the autopilot did not finish")
  expect_in("${first}" "\"activePanels\":\\[\"Panels/CheckpointComplete\"\\]" "checkpoint result panel")
  expect_in("${first}" "\"outcome\":\\{\"state\":\"success\",\"panel\":3," "checkpoint outcome")
  expect_in("${first}" "\"unlockedCheckpoint\":2," "next checkpoint level unlocked")
  coins_of("${first}" paid)
  if(paid LESS 100)
    message(FATAL_ERROR "checkpoint level 1 paid ${paid} coins, at least its bonus of 100 expected")
  endif()
  stored_player(record)
  expect_in("${record}" "\"playerCoin\":${paid}," "stored coins")
  expect_in("${record}" "\"unlockedCheckpoint\":2," "stored unlocked level")
elseif(CHECK STREQUAL "time_up")
  expect_in("${first}" "\"activePanels\":\\[\"Panels/GameOver\"\\]" "game-over panel")
  expect_in("${first}" "\"outcome\":\\{\"state\":\"failure\",\"panel\":1,\"reason\":\"timeIsUp\"\\}" "time-up outcome")
  expect_in("${first}" "\"unlockedCheckpoint\":1," "nothing unlocked")
  coins_of("${first}" paid)
  if(NOT paid EQUAL 0)
    message(FATAL_ERROR "a timed-out level paid ${paid} coins")
  endif()
elseif(CHECK STREQUAL "drift")
  expect_in("${out}" "\\{\"autopilot\":\"finished\"" "the autopilot did not finish")
  expect_in("${first}" "\"activePanels\":\\[\"Panels/DriftComplete\"\\]" "drift result panel")
  coins_of("${first}" paid)
  if(NOT paid GREATER 100)
    message(FATAL_ERROR "the drift run paid ${paid} coins, more than 100 expected")
  endif()
  stored_player(record)
  expect_in("${record}" "\"playerCoin\":${paid}," "stored coins")
else()
  message(FATAL_ERROR "unknown CHECK ${CHECK}")
endif()
