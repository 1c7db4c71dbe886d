# Runs one fuzz target for SECONDS from the seeds, keeping what it finds in WORK (a corpus that
# grows from run to run) and any crashing input as WORK/crash-*. Fails when the fuzzer finds one.
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=65536
    -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TARGET} found a failing input (exit ${status}); it is kept in ${WORK}")
endif()
