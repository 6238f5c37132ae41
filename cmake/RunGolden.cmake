# Runs one golden script through `zemo run` and compares its standard output with the expected
# file byte for byte. The script's first lines may say "# exit: N" (expected status, default 0)
# and "# args: ..." (options before the script). On a difference the actual output is kept
# beside the build for inspection.
#   cmake -DZEMO=... -DDATA=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... -P RunGolden.cmake

file(STRINGS ${SCRIPT} header LIMIT_COUNT 5)
set(expected_rc 0)
set(args "")
foreach(line IN LISTS header)
  if(line MATCHES "^# exit: ([0-9]+)")
    set(expected_rc ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# args: (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(ENV{SOURCE_DATE_EPOCH} 0)
set(ENV{LC_ALL} C)
execute_process(COMMAND ${ZEMO} run -C ${DATA} ${args} ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(WRITE ${ACTUAL} "${out}")
file(READ ${EXPECTED} expected)
if(NOT rc EQUAL expected_rc)
  message(FATAL_ERROR "exit status ${rc}, expected ${expected_rc}\nstderr:\n${err}")
endif()
if(NOT out STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual output in ${ACTUAL})")
endif()
