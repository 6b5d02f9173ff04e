# Checks the manual page PAGE: groff renders it with every warning enabled and says nothing,
# and so does mandoc's lint when MANDOC is given (its style notes may stay); its .TH line
# carries RELEASE_DATE and VERSION; no line of its running text is stretched; and the rendered
# text holds the copyright line of SOURCE_DIR/LICENSE, every error number defined (as
# "kError... = N;") in the directories ERROR_SOURCES below SOURCE_DIR, every error location of
# the table ERROR_SITES when given (as UUUU:OOOO), and every verb and command that the program
# VERB_LIST prints when given (under EMULATOR, if any), each at the head of a
# tagged paragraph of its own.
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

# No line of running text is stretched. Justification widens the gaps between words, but four
# blanks in a row mean that a long word (a path, a long number) went to the next line and left
# the few words before it spread across the line. Checked at the widths that man gives on
# terminals of 80, 100 and 132 columns (78, 97 and 128), by groff with hyphenation (as man shows the page) and
# without (as the Windows text pages are), and by mandoc. The examples, and the gaps after the
# tags of tagged paragraphs, are not running text: they are taken out of a copy of the page,
# which is what is rendered.
string(REGEX REPLACE "^\\.TH ([A-Z0-9-]+) .*" "\\1" name "${title}")
file(READ ${PAGE} source)
set(running "")
set(rest "${source}")
string(FIND "${rest}" "\n.EX\n" start)
while(start GREATER_EQUAL 0)
  string(SUBSTRING "${rest}" 0 ${start} before)
  string(APPEND running "${before}")
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "\n.EE\n" end)
  if(end LESS 0)
    message(FATAL_ERROR "${PAGE}: an .EX without its .EE")
  endif()
  math(EXPR end "${end} + 4")
  string(SUBSTRING "${rest}" ${end} -1 rest)
  string(FIND "${rest}" "\n.EX\n" start)
endwhile()
string(APPEND running "${rest}")
string(REGEX REPLACE "\n(\\.T[PQ][^\n]*)\n[^\n]*" "\n\\1\n\\\\&" running "${running}")
string(REGEX REPLACE "\n\\.IP (\"[^\"\n]*\"|[^ \n]+)" "\n.IP \"\"" running "${running}")
get_filename_component(page_name ${PAGE} NAME)
set(running_page ${CMAKE_CURRENT_BINARY_DIR}/${page_name}.running-text)
file(WRITE ${running_page} "${running}")

string(ASCII 8 backspace)
set(renderers groff "groff without hyphenation")
if(MANDOC)
  list(APPEND renderers mandoc)
endif()
set(stretched "")
foreach(width 78 97 128)
  foreach(renderer IN LISTS renderers)
    if(renderer STREQUAL "mandoc")
      # ASCII, so that each overstruck letter (bold, underlined) comes off with one byte.
      execute_process(COMMAND ${MANDOC} -Tascii -Owidth=${width} ${running_page}
        OUTPUT_VARIABLE text RESULT_VARIABLE status)
      string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
    else()
      set(hyphenation)
      if(renderer STREQUAL "groff without hyphenation")
        set(hyphenation -rHY=0)
      endif()
      execute_process(COMMAND ${GROFF} -man ${hyphenation} -rLL=${width}n -Tutf8 -P-cbu
        ${running_page} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    endif()
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${renderer} could not render ${running_page}")
    endif()
    # The header and footer lines, which end in the page's title.
    string(REGEX REPLACE "[^\n]* ${name}\\(1\\)(\n|$)" "" text "${text}")
    string(REGEX MATCHALL "[^\n]*[^ \n]    +[^ \n][^\n]*" lines "${text}")
    foreach(line IN LISTS lines)
      string(APPEND stretched "\n ${renderer}, ${width} wide: [${line}]")
    endforeach()
  endforeach()
endforeach()
if(NOT stretched STREQUAL "")
  message(FATAL_ERROR "${PAGE} has stretched lines:${stretched}")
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
if(VERB_LIST)
  include(${CMAKE_CURRENT_LIST_DIR}/../tools/calc_verb_names.cmake)
  calc_verb_names(verbs ${VERB_LIST} ${EMULATOR})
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
