# The GS1 rules stay out of the library: no symbol of theirs (namespace
# bcx::gs1, the tables, the linters) is defined in libbcxlib.so or
# libbcxlib.a, whose contents the component must not change.
# Usage: cmake -DNM=... -DLIBRARIES="a;b" -P not_in_library.cmake
foreach(lib IN LISTS LIBRARIES)
  execute_process(COMMAND "${NM}" -C --defined-only "${lib}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${lib}")
  endif()
  if(NOT symbols MATCHES "bcxGetStd2Of5CheckDigit")
    message(FATAL_ERROR "${lib}: no library symbols read (is it the library?)")
  endif()
  string(REGEX MATCHALL "[^\n]*gs1::[^\n]*" found "${symbols}")
  if(found)
    list(GET found 0 first)
    message(FATAL_ERROR "${lib} holds GS1 rules: ${first}")
  endif()
endforeach()
message(STATUS "no GS1 symbol in ${LIBRARIES}")
