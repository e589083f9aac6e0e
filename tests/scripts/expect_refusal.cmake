# Runs a command that must refuse its options: it exits with EXIT (not a crash, not success) and
# prints, as its last line on standard error, a line that matches LINE.
#   cmake "-DCOMMAND=<program;args...>" -DEXIT=<code> "-DLINE=<regex>" -P expect_refusal.cmake
execute_process(COMMAND ${COMMAND} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result TIMEOUT 120)
if(NOT "${result}" STREQUAL "${EXIT}")
  message(FATAL_ERROR "expected exit ${EXIT}, got '${result}':\n${out}\n${err}")
endif()
string(STRIP "${err}" err)
string(REGEX REPLACE ".*\n" "" last "${err}")
if(NOT last MATCHES "${LINE}")
  message(FATAL_ERROR "the last line does not match '${LINE}':\n${err}")
endif()
message(STATUS "refused: ${last}")
