# Reads the shared library's dynamic symbol table and requires exactly the
# exported functions of the export list: nothing missing, nothing extra, and
# every one a function in the text section.
#   cmake -DNM=<nm> -DLIBRARY=<libbcxlib.so> -DEXPECTED=<name,name,...>
#         -P export_table.cmake
# The number of functions is stated once, in docs/api.md, whose check
# compares it with the list.
cmake_minimum_required(VERSION 3.21)

foreach(var NM LIBRARY EXPECTED)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "export_table.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY} (${rc}): ${err}")
endif()

string(REPLACE "," ";" expected "${EXPECTED}")
set(found "")
set(problems "")
string(REPLACE "\n" ";" lines "${out}")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  # "<address> <type> <name>"
  if(NOT line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
    string(APPEND problems "  unreadable line: ${line}\n")
    continue()
  endif()
  set(type "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  if(name IN_LIST found)
    string(APPEND problems "  exported twice: ${name}\n")
  endif()
  list(APPEND found "${name}")
  if(NOT name IN_LIST expected)
    string(APPEND problems "  exported but not in the list: ${name} (${type})\n")
  elseif(NOT type STREQUAL "T")
    string(APPEND problems "  not a global function: ${name} (${type})\n")
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST found)
    string(APPEND problems "  in the list but not exported: ${name}\n")
  endif()
endforeach()

list(LENGTH expected want)
list(LENGTH found got)
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${LIBRARY}: ${got} dynamic symbols, ${want} expected\n${problems}")
endif()
message(STATUS "${LIBRARY}: exactly the ${want} listed functions")
