# Runs the `zemo` command lines of a transcript test and compares what they print with the
# expected transcript. The test folder FOLDER holds `commands` (one command line a line: the
# arguments after `zemo`, as a shell splits them; blank lines and "#" lines skipped), the
# expected transcript `expected`, and the input files. The commands run one after the other in a
# fresh copy of the folder, so each sees the files the ones before it wrote. "@DEMO@" in a
# command stands for the demo data directory of the build; a command ending in "< FILE" reads
# FILE as its standard input. The transcript holds, per command:
#   $ zemo ARGS
#   its standard output
#   ! each line of its standard error
#   [exit N]
#   cmake -DZEMO=... -DDEMO=... -DFOLDER=... -DWORK=... -DACTUAL=... -P RunTranscript.cmake

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Transcript.cmake)
file(REMOVE_RECURSE ${WORK})
file(COPY ${FOLDER}/ DESTINATION ${WORK})
set(ENV{SOURCE_DATE_EPOCH} 0)
set(ENV{LC_ALL} C)
file(STRINGS ${FOLDER}/commands lines)
set(transcript "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  string(REPLACE "@DEMO@" "${DEMO}" expanded "${line}")
  set(input /dev/null)
  if(expanded MATCHES "^(.*) < ([^ ]+)$")
    set(expanded "${CMAKE_MATCH_1}")
    set(input ${WORK}/${CMAKE_MATCH_2})
  endif()
  separate_arguments(args UNIX_COMMAND "${expanded}")
  execute_process(COMMAND ${ZEMO} ${args}
                  WORKING_DIRECTORY ${WORK} INPUT_FILE ${input}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  transcript_entry("${line}" "${out}" "${err}" "${rc}")
endforeach()
transcript_compare("${transcript}" ${FOLDER}/expected ${ACTUAL})
