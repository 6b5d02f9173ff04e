# Renders the manual page PAGE as plain text into TEXT with groff (GROFF), with CR LF line ends
# for Windows, which has no man.
execute_process(COMMAND ${GROFF} -man -rHY=0 -Tascii -P-c -P-b -P-u ${PAGE}
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}: ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
