# calc_verb_names(VARIABLE LISTER [EMULATOR...]): real6-calc's verbs and commands, as the
# program LISTER (calc_verb_list, built from the tool's own tables) prints them, run under the
# emulator when one is given, so that the checks of --help and of the manual page follow the
# code's one list. Each item is "name|operands": "add|A B", and "dump|" for a command.
function(calc_verb_names variable lister)
  execute_process(COMMAND ${ARGN} ${lister} OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  string(REPLACE "\r" "" listed "${listed}")
  string(STRIP "${listed}" listed)
  if(NOT status EQUAL 0 OR listed STREQUAL "")
    message(FATAL_ERROR "${lister} listed no verbs (status ${status})")
  endif()
  string(REPLACE "\n" ";" items "${listed}")
  set(${variable} ${items} PARENT_SCOPE)
endfunction()
