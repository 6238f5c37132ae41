# Runs one golden script through `zemo run` and compares its standard output with the expected
# file byte for byte. The script's first lines may say "# exit: N" (expected status, default 0),
# "# args: ..." (options before the script) and "# files: NAME..." (files the run writes, each
# compared byte for byte with NAME in the folder EXPECTED_FILES). The script runs in a fresh
# working directory WORK, so relative file names in it land there. On a difference the actual
# output is kept beside the build for inspection.
#   cmake -DZEMO=... -DDATA=... -DSCRIPT=... -DEXPECTED=... -DACTUAL=... -DWORK=...
#         [-DEXPECTED_FILES=...] -P RunGolden.cmake

file(STRINGS ${SCRIPT} header LIMIT_COUNT 8)
set(expected_rc 0)
set(args "")
set(files "")
foreach(line IN LISTS header)
  if(line MATCHES "^# exit: ([0-9]+)")
    set(expected_rc ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# args: (.*)$")
    separate_arguments(args UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# files: (.*)$")
    separate_arguments(files UNIX_COMMAND "${CMAKE_MATCH_1}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SOURCE_DATE_EPOCH} 0)
set(ENV{LC_ALL} C)
# No scheduler answers there: the printer list is the file devices alone, whatever the machine
# has; and the paper is A4, whatever /etc/papersize says.
set(ENV{CUPS_SERVER} ${WORK}/no-cups.sock)
set(ENV{PAPERSIZE} a4)
execute_process(COMMAND ${ZEMO} run -C ${DATA} ${args} ${SCRIPT}
                WORKING_DIRECTORY ${WORK}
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
foreach(name IN LISTS files)
  if(NOT EXISTS ${WORK}/${name})
    message(FATAL_ERROR "the run wrote no file ${name} (in ${WORK})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED_FILES}/${name}
                          ${WORK}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    execute_process(COMMAND cmp ${EXPECTED_FILES}/${name} ${WORK}/${name})
    message(FATAL_ERROR "${WORK}/${name} differs from ${EXPECTED_FILES}/${name}")
  endif()
endforeach()
