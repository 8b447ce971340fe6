# In a sanitizer build, checks that the functions which load a text's
# aligned blocks (and so may take in bytes after its NUL) are left out of
# the instrumentation, and that none of their helpers was kept out of line,
# where it would be instrumented: a disassembly of the library in which
#   - no block reader (bcx::blocks, bcx::scan, the digit runs) calls into a
#     sanitizer's runtime, and
#   - no block-loading helper (the lanes' functions) stands as a function
#     of its own.
#
#   cmake -DOBJDUMP=... -DLIBRARY=libbcxlib.so -P sanitizer_exclusions.cmake
cmake_policy(VERSION 3.25)
foreach(var OBJDUMP LIBRARY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sanitizer_exclusions.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -d -C --no-show-raw-insn "${LIBRARY}" OUTPUT_VARIABLE code RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${LIBRARY} failed")
endif()
string(REPLACE ";" "\\;" code "${code}")
string(REPLACE "\n" ";" lines "${code}")

set(failures "")
set(readers "")
set(function "")
set(reader OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ <(.+)>:$")
    set(function "${CMAKE_MATCH_1}")
    set(reader OFF)
    if(function MATCHES "Lanes::")
      list(APPEND failures "a block helper kept out of line: ${function}")
    # The function's own name, after its return type, not a template
    # argument naming the lanes (the substring search's Two-Way, whose byte
    # loads stay instrumented, is bcx::two_way::search<bcx::blocks::...>).
    elseif(function MATCHES "(^|[ *&])(bcx::blocks::|bcx::scan::|bcx::digits::runLength<|bcx::digits::digitRun<|bcx::digits::digitsValue)")
      set(reader ON)
      list(APPEND readers "${function}")
    endif()
  elseif(reader AND line MATCHES "__(asan|hwasan|tsan)_[a-z_0-9]+")
    list(APPEND failures "${function} is instrumented (${CMAKE_MATCH_0})")
    set(reader OFF)
  endif()
endforeach()

list(LENGTH readers count)
message(STATUS "${count} block readers out of line, none instrumented unless listed below")
if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "sanitizer exclusions do not cover the block loads:\n  ${failures}")
endif()
