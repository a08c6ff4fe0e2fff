# Runs a program (under the cross-build's emulator, when there is one) and
# compares its standard output with a file of the exact output it must print.
# cmake -DEMULATOR=... -DPROGRAM=... -DARGS=... -DEXPECTED=... -DACTUAL=... -P compare_output.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS} OUTPUT_VARIABLE printed RESULT_VARIABLE status)
string(REPLACE "\r" "" printed "${printed}")   # the Windows runtime ends its lines with CR LF
file(WRITE ${ACTUAL} "${printed}")
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT printed STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "${PROGRAM} printed otherwise than ${EXPECTED} (status ${status}); its output is in ${ACTUAL}")
endif()
