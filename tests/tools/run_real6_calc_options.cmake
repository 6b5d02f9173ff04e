# real6-calc's options: --help gives the usage of every form and lists every verb and command,
# in lines of at most 80 columns; --version names VERSION with LICENSE's copyright line and the
# licence, both with status 0; a wrong option is one line on standard error and status 2, with
# nothing on standard output; a word that is not an option is a verb, answered as the protocol
# would, status 1 when invalid.
function(run_tool)
  execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN} INPUT_FILE /dev/null
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

run_tool(--help)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "--help: status ${status}, standard error '${err}'")
endif()
if(NOT out MATCHES "^Usage: real6-calc \\[VERB ARG...\\]\n  or:  real6-calc dump .*\n  or:  real6-calc pack ")
  message(FATAL_ERROR "--help does not begin with the usage of each form:\n${out}")
endif()
# Every line fits a terminal of 80 columns.
string(REPLACE "\n" ";" help_lines "${out}")
foreach(line IN LISTS help_lines)
  string(LENGTH "${line}" width)
  if(width GREATER 80)
    message(FATAL_ERROR "--help has a line of ${width} columns:\n${line}")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/calc_verb_names.cmake)
calc_verb_names(verbs "${VERB_TABLES}")
foreach(verb IN LISTS verbs)
  # "  add A B   A + B, ...", "  dump   ..."
  string(REPLACE "|" " " usage "${verb}")
  string(FIND "${out}" "\n  ${usage} " at)
  if(at LESS 0)
    message(FATAL_ERROR "--help does not list '${usage}':\n${out}")
  endif()
endforeach()

run_tool(--version)
file(STRINGS ${LICENSE} copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT status EQUAL 0 OR NOT out STREQUAL "real6-calc (trigroups) ${VERSION}
${copyright}.
License MIT: <https://opensource.org/licenses/MIT>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
")
  message(FATAL_ERROR "--version: status ${status}, output '${out}'")
endif()

foreach(arguments "-h" "--helpx" "--help;--version" "--version;x" "pack;--x" "dump;--count=x")
  run_tool(${arguments})
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines lineCount)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT lineCount EQUAL 1
     OR NOT err MATCHES "^real6-calc: ")
    message(FATAL_ERROR "'${arguments}': status ${status}, output '${out}', error '${err}'")
  endif()
endforeach()

run_tool(add)
if(NOT status EQUAL 1 OR NOT out STREQUAL "invalid\n"
   OR NOT err STREQUAL "real6-calc: add takes 2 operands\n")
  message(FATAL_ERROR "'add': status ${status}, output '${out}', error '${err}'")
endif()
