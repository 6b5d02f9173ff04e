# Renders the manual page PAGE as plain text into TEXT with groff (GROFF), for Windows, which
# has no man: UTF-8 (bullets, signs), no bold or underline, and so no overstrike or escape
# sequence, which an editor such as Notepad would show as stray characters; CR LF line ends.
execute_process(COMMAND ${GROFF} -man -rHY=0 -Tutf8 -P-c -P-b -P-u ${PAGE}
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${PAGE}: ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
