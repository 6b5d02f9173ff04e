# Runs real6-calc on INPUT and checks that standard output is EXPECTED byte for byte, that the
# exit status is STATUS, and that standard error has one reason line per "invalid" answer.
execute_process(
  COMMAND ${TOOL}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE reasons
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  file(WRITE ${OUTPUT_COPY} "${output}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; it is in ${OUTPUT_COPY}")
endif()
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}")
endif()
string(REGEX MATCHALL "(^|\n)invalid\n" invalidAnswers "${expected}")
string(REGEX MATCHALL "\n" reasonLines "${reasons}")
list(LENGTH invalidAnswers invalidCount)
list(LENGTH reasonLines reasonCount)
if(NOT invalidCount EQUAL reasonCount)
  message(FATAL_ERROR "${invalidCount} invalid lines but ${reasonCount} reasons:\n${reasons}")
endif()
