# The transcript of `zemo` commands that the transcript tests compare: per command
#   $ zemo ARGS
#   its standard output
#   ! each line of its standard error
#   [exit N]
# and the comparison with the expected transcript. Included by cmake/RunTranscript.cmake and by
# test scripts of their own.

# Appends one command's entry to the variable TRANSCRIPT of the caller.
function(transcript_entry line out err rc)
  set(entry "$ zemo ${line}\n${out}")
  if(NOT err STREQUAL "")
    string(REGEX REPLACE "\n$" "" err "${err}")
    string(REPLACE "\n" "\n! " err "${err}")
    string(APPEND entry "! ${err}\n")
  endif()
  string(APPEND entry "[exit ${rc}]\n")
  set(transcript "${transcript}${entry}" PARENT_SCOPE)
endfunction()

# Writes the transcript to ACTUAL and fails, showing the difference, when it is not EXPECTED's.
function(transcript_compare transcript expected actual)
  file(WRITE ${actual} "${transcript}")
  file(READ ${expected} wanted)
  if(NOT transcript STREQUAL wanted)
    execute_process(COMMAND diff -u ${expected} ${actual})
    message(FATAL_ERROR "the transcript differs from ${expected} (actual in ${actual})")
  endif()
endfunction()
