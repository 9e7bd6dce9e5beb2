# The page's index.html with its rules: the list that the program RULES
# prints from the field table, run under EMULATOR, put where the page's
# source marks them.
#   cmake -DEMULATOR=<runner> -DRULES=<page_rules.wasm> -DINPUT=<web/index.html>
#         -DOUTPUT=<index.html> -P make-index.cmake
execute_process(COMMAND ${EMULATOR} ${RULES} OUTPUT_VARIABLE rules COMMAND_ERROR_IS_FATAL ANY)
file(READ ${INPUT} page)
set(marker "<!-- the rules of each field, written by the build from the program's field table -->\n")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${INPUT} does not mark where the rules go")
endif()
string(REPLACE "${marker}" "${rules}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
