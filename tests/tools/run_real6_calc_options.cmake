# real6-calc's options: --help lists every verb, --version names VERSION, both with status 0;
# anything else is one line on standard error and status 2, with nothing on standard output.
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
foreach(verb fromInt32 add subtract multiply divide compare trunc sqrt writeReal decode nearest)
  if(NOT out MATCHES "\n  ${verb} ")
    message(FATAL_ERROR "--help does not list ${verb}:\n${out}")
  endif()
endforeach()

run_tool(--version)
if(NOT status EQUAL 0 OR NOT out STREQUAL "real6-calc (trigroups) ${VERSION}\n")
  message(FATAL_ERROR "--version: status ${status}, output '${out}'")
endif()

foreach(arguments "-h" "--helpx" "add" "--help;--version" "--version;x")
  run_tool(${arguments})
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines lineCount)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT lineCount EQUAL 1
     OR NOT err MATCHES "^real6-calc: ")
    message(FATAL_ERROR "'${arguments}': status ${status}, output '${out}', error '${err}'")
  endif()
endforeach()
