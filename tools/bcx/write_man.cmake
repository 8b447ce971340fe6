# Writes bcx's man page as bcx prints it, dated with the month of the build
# (SOURCE_DATE_EPOCH's, if set): cmake -DBCX=path -DOUT=file -P write_man.cmake
execute_process(COMMAND "${BCX}" --man-page OUTPUT_VARIABLE page RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bcx --man-page failed: ${rc}")
endif()
string(TIMESTAMP date "%B %Y" UTC)
string(REPLACE ".TH BCX \"1\" \"\"" ".TH BCX \"1\" \"${date}\"" page "${page}")
file(WRITE "${OUT}" "${page}")
