# calc_verb_names(VARIABLE TABLES): real6-calc's verbs and commands, read from the tables in the
# files of the list TABLES, so that the checks of --help and of the manual page follow the
# code's one list. Each item is "name|operands": CalcVerb{"add", 2, "A B", ...} gives
# "add|A B", and CalcCommand{"dump", ...} gives "dump|".
function(calc_verb_names variable tables)
  set(items)
  foreach(table IN LISTS tables)
    file(STRINGS ${table} entries REGEX "Calc(Verb{\"[A-Za-z0-9]+\", [0-9]+, \"|Command{\")")
    foreach(entry IN LISTS entries)
      if(entry MATCHES "CalcVerb{\"([A-Za-z0-9]+)\", [0-9]+, \"([^\"]*)\"")
        list(APPEND items "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
      elseif(entry MATCHES "CalcCommand{\"([A-Za-z0-9]+)\"")
        list(APPEND items "${CMAKE_MATCH_1}|")
      endif()
    endforeach()
  endforeach()
  if(items STREQUAL "")
    message(FATAL_ERROR "no verbs found in ${tables}")
  endif()
  set(${variable} ${items} PARENT_SCOPE)
endfunction()
