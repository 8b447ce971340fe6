# Writes each function's prototype from docs/api.md as a constant pointer of
# that type, initialised with the function the public header declares, for
# signatures.c to include:
#   int32_t (BCX_CALL* const p_bcxGetEvenSum)(const char* digits) = bcxGetEvenSum;
#   cmake -DDOC=<docs/api.md> -DOUTPUT=<file> -P documented_signatures.cmake
cmake_minimum_required(VERSION 3.21)

file(READ "${DOC}" doc)
# Semicolons would split the matches as a CMake list.
string(REPLACE ";" "@SEMICOLON@" doc "${doc}")
string(REGEX MATCHALL "\n#### bcx[A-Za-z0-9_]+\n\n```c\n[^\n]*\n```" sections "${doc}")
set(body "/* Generated from docs/api.md by documented_signatures.cmake. */\n")
set(count 0)
foreach(section IN LISTS sections)
  if(NOT section MATCHES "```c\n(.*[^A-Za-z0-9_])(bcx[A-Za-z0-9_]+)\\((.*)\\)@SEMICOLON@\n```")
    message(FATAL_ERROR "documented_signatures.cmake: unreadable prototype in ${section}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" result)
  string(APPEND body "${result} (BCX_CALL* const p_${CMAKE_MATCH_2})(${CMAKE_MATCH_3}) = ${CMAKE_MATCH_2};\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "documented_signatures.cmake: no prototypes in ${DOC}")
endif()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${body}" @ONLY)
