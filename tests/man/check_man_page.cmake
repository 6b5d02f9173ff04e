# Checks the manual page PAGE: groff renders it with every warning enabled and says nothing,
# and so does mandoc's lint when MANDOC is given (its style notes may stay); its .TH line
# carries RELEASE_DATE and VERSION; and the rendered text holds the copyright line of
# SOURCE_DIR/LICENSE, every error number defined (as "kError... = N;") in the directories
# ERROR_SOURCES below SOURCE_DIR, every error location of the table ERROR_SITES when given (as
# UUUU:OOOO), and every verb and command of the tables in VERB_TABLES when given, each at the
# head of a tagged paragraph of its own.
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
  ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE}: status ${status}\n${warnings}")
endif()

if(MANDOC)
  execute_process(COMMAND ${MANDOC} -Tlint -Wwarning ${PAGE}
    OUTPUT_VARIABLE warnings ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "mandoc -Tlint -Wwarning ${PAGE}: status ${status}\n${warnings}")
  endif()
endif()

file(STRINGS ${PAGE} title LIMIT_COUNT 1)
if(NOT title MATCHES "^\\.TH [A-Z0-9-]+ 1 \"${RELEASE_DATE}\" \"trigroups ${VERSION}\" ")
  message(FATAL_ERROR "${PAGE}: '${title}' does not carry the date ${RELEASE_DATE} and the "
    "version ${VERSION}")
endif()

# Wide lines and no hyphenation, so that no word is split.
execute_process(COMMAND ${GROFF} -man -rHY=0 -rLL=250n -Tascii -P-cbu ${PAGE}
  OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}")
endif()

file(STRINGS ${SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
set(missing)
string(FIND "${text}" "${copyright}" at)
if(copyright STREQUAL "" OR at LESS 0)
  list(APPEND missing "'${copyright}'")
endif()

set(required)
foreach(dir IN LISTS ERROR_SOURCES)
  file(GLOB sources ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} definitions REGEX "kError[A-Za-z]+ = [0-9]+;")
    foreach(definition IN LISTS definitions)
      string(REGEX REPLACE ".*kError[A-Za-z]+ = ([0-9]+);.*" "\\1" number "${definition}")
      list(APPEND required ${number})
    endforeach()
  endforeach()
endforeach()
if(required STREQUAL "")
  message(FATAL_ERROR "no error numbers found in ${ERROR_SOURCES}")
endif()
if(ERROR_SITES)
  file(STRINGS ${ERROR_SITES} rows
    REGEX "ErrorSiteLocation{ErrorSite::[A-Za-z]+, {0x[0-9A-F]+, 0x[0-9A-F]+}}")
  if(rows STREQUAL "")
    message(FATAL_ERROR "no error locations found in ${ERROR_SITES}")
  endif()
  foreach(row IN LISTS rows)
    string(REGEX REPLACE ".*{0x([0-9A-F]+), 0x([0-9A-F]+)}}.*" "\\1:\\2" pair "${row}")
    list(APPEND required ${pair})
  endforeach()
endif()
if(VERB_TABLES)
  include(${CMAKE_CURRENT_LIST_DIR}/../tools/calc_verb_names.cmake)
  calc_verb_names(verbs "${VERB_TABLES}")
  # The head of a tagged paragraph of its own in the page's source: .TP or .TQ, then the verb
  # and its operands (.BI add " A B") or the command (.B dump).
  file(READ ${PAGE} source)
  foreach(verb IN LISTS verbs)
    string(FIND "${verb}" "|" bar)
    string(SUBSTRING "${verb}" 0 ${bar} name)
    math(EXPR afterBar "${bar} + 1")
    string(SUBSTRING "${verb}" ${afterBar} -1 operands)
    if(operands STREQUAL "")
      set(head ".B ${name}\n")
    else()
      set(head ".BI ${name} \" ${operands}\"\n")
    endif()
    string(FIND "${source}" ".TP\n${head}" atTagged)
    string(FIND "${source}" ".TQ\n${head}" atTaggedToo)
    if(atTagged LESS 0 AND atTaggedToo LESS 0)
      list(APPEND missing "${name}")
    endif()
  endforeach()
endif()

foreach(word IN LISTS required)
  if(NOT text MATCHES "(^|[^A-Za-z0-9])${word}([^A-Za-z0-9]|$)")
    list(APPEND missing ${word})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not mention: ${missing}")
endif()
