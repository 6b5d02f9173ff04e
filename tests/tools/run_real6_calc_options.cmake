# real6-calc's options: --help (and -h, and each command's --help) gives the usage of every
# form and lists every verb and command that VERB_LIST prints and every exit status of the
# manual page PAGE, in lines of at most 80 columns; --version names VERSION with LICENSE's
# copyright line and the licence, both with status 0; a wrong option is one line on standard
# error and status 2, with nothing on standard output; a word that is not an option is a verb,
# answered as the protocol would, status 1 when invalid.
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
set(help "${out}")
foreach(arguments "-h" "dump;--help" "pack;-h" "pack;--format;hex;--help")
  run_tool(${arguments})
  if(NOT status EQUAL 0 OR NOT out STREQUAL help)
    message(FATAL_ERROR "'${arguments}': status ${status}, not the help:\n${out}")
  endif()
endforeach()
set(out "${help}")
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
calc_verb_names(verbs ${VERB_LIST} ${EMULATOR})
foreach(verb IN LISTS verbs)
  # "  add A B   A + B, ...", "  dump   ..."
  string(REPLACE "|" " " usage "${verb}")
  string(FIND "${out}" "\n  ${usage} " at)
  if(at LESS 0)
    message(FATAL_ERROR "--help does not list '${usage}':\n${out}")
  endif()
endforeach()

# Every exit status of the manual page's EXIT STATUS, as " N  " at the head of a line.
file(READ ${PAGE} page)
string(REGEX MATCH "\n\\.SH EXIT STATUS\n.*\n\\.PP\n" statuses "${page}")
string(REGEX MATCHALL "\n\\.TP\n\\.B [0-9]+\n" statuses "${statuses}")
if(statuses STREQUAL "")
  message(FATAL_ERROR "${PAGE} lists no exit status")
endif()
foreach(status IN LISTS statuses)
  string(REGEX REPLACE ".*\\.B ([0-9]+)\n" "\\1" number "${status}")
  string(FIND "${out}" "\n ${number}  " at)
  if(at LESS 0)
    message(FATAL_ERROR "--help does not list exit status ${number}:\n${out}")
  endif()
endforeach()
foreach(phrase "pack to a terminal" "replaced" "STATUS_CONTROL_C_EXIT")
  string(FIND "${out}" "${phrase}" at)
  if(at LESS 0)
    message(FATAL_ERROR "--help's exit statuses do not name '${phrase}':\n${out}")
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

foreach(arguments "-x" "--helpx" "--help=x" "--help;--version" "--version;x" "pack;--x"
    "dump;--count=x" "dump;--format" "pack;--into" "--version=1")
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
