# The whole-game checks' side of tests/support/TestFolder.h. The test passes OUTPUT_ROOT (its
# tree's test-output folder) and NAME; this makes DATA_DIR, a folder of this run alone
# (OUTPUT_ROOT/NAME-XXXXXX, made by mktemp), so two runs of one check at once never share saved
# progress. check_passed() removes it at the end; a failed check leaves it to be looked at.
file(MAKE_DIRECTORY ${OUTPUT_ROOT})
execute_process(COMMAND mktemp -d ${OUTPUT_ROOT}/${NAME}-XXXXXX
  OUTPUT_VARIABLE DATA_DIR OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make a folder for the check under ${OUTPUT_ROOT}")
endif()

macro(check_passed)
  file(REMOVE_RECURSE ${DATA_DIR})
endmacro()
