# Runs real6-calc (under EMULATOR, if given) on INPUT and checks that standard output is
# EXPECTED byte for byte, that the exit status is STATUS, and that standard error has one
# reason line per "invalid" answer. The output goes to a file, OUTPUT_COPY, since a variable
# would lose the CR of a CR LF.
execute_process(
  COMMAND ${EMULATOR} ${TOOL}
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${OUTPUT_COPY}
  ERROR_VARIABLE reasons
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected HEX)
file(READ ${OUTPUT_COPY} output HEX)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}; it is in ${OUTPUT_COPY}")
endif()
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
file(READ ${EXPECTED} expected)
string(REGEX MATCHALL "(^|\n)invalid\n" invalidAnswers "${expected}")
string(REGEX MATCHALL "\n" reasonLines "${reasons}")
list(LENGTH invalidAnswers invalidCount)
list(LENGTH reasonLines reasonCount)
if(NOT invalidCount EQUAL reasonCount)
  message(FATAL_ERROR "${invalidCount} invalid lines but ${reasonCount} reasons:\n${reasons}")
endif()
