# Reads bcxlib.dll's PE headers with the cross binutils and checks them:
#   exports   exactly the decorated names of the export list, each by name,
#             and nothing else (no plain duplicates, no runtime symbols, no
#             entry reached by ordinal only);
#   imports   only from Windows' own DLLs (the C and C++ runtimes are linked
#             in statically);
#   entry     the loader calls the library's DllMain itself, and no C runtime
#             start-up code;
#   sections  nothing writable but the import table, and no TLS or
#             constructor tables: the library has no global state to set up;
#   SEH       the image is not marked as using no structured exception
#             handlers (the fault guard registers one).
#
#   cmake -DOBJDUMP=... -DNM=... -DDLL=bcxlib.dll -DEXPECTED=exports.txt -P pe_tables.cmake
# EXPECTED holds the decorated names, one a line.
cmake_policy(VERSION 3.25)
foreach(var OBJDUMP NM DLL EXPECTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pe_tables.cmake needs -D${var}=...")
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
string(REPLACE ";" "\\;" headers "${headers}")
string(REPLACE "\n" ";" lines "${headers}")

# ---- exports
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
set(named "")
set(in_names OFF)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names ON)
  elseif(in_names AND line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
    list(APPEND named "${CMAKE_MATCH_1}")
  elseif(in_names AND line STREQUAL "")
    set(in_names OFF)
  endif()
endforeach()
list(SORT named)
if(NOT named STREQUAL expected)
  set(missing ${expected})
  set(extra ${named})
  if(named)
    list(REMOVE_ITEM missing ${named})
  endif()
  if(expected)
    list(REMOVE_ITEM extra ${expected})
  endif()
  fail("export names differ from the export list\n  missing: ${missing}\n  not in the list: ${extra}")
endif()
list(LENGTH expected want)
if(headers MATCHES "Export Address Table[ \t]+([0-9a-fA-F]+)\n")
  math(EXPR entries "0x${CMAKE_MATCH_1}")
  list(LENGTH named names)
  if(NOT entries EQUAL names)
    fail("export address table has ${entries} entries for ${names} names: some are reached by ordinal only")
  elseif(NOT entries EQUAL want)
    fail("export address table has ${entries} entries, expected ${want}")
  endif()
else()
  fail("no export table")
endif()

# ---- imports
set(allowed kernel32.dll ntdll.dll msvcrt.dll)
set(imported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND imported "${dll}")
    if(NOT dll IN_LIST allowed)
      fail("imports from ${CMAKE_MATCH_1}, which is not one of Windows' own DLLs (${allowed})")
    endif()
  endif()
endforeach()

# ---- entry point
if(headers MATCHES "AddressOfEntryPoint[ \t]+([0-9a-fA-F]+)\n")
  set(entry_rva "${CMAKE_MATCH_1}")
else()
  fail("no AddressOfEntryPoint")
endif()
if(headers MATCHES "\nImageBase[ \t]+([0-9a-fA-F]+)\n")
  set(image_base "${CMAKE_MATCH_1}")
endif()
execute_process(COMMAND "${NM}" "${DLL}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(rc EQUAL 0 AND symbols MATCHES "([0-9a-fA-F]+) T _DllMain@12\n" AND DEFINED entry_rva AND DEFINED image_base)
  math(EXPR dllmain "0x${CMAKE_MATCH_1}")
  math(EXPR entry "0x${image_base} + 0x${entry_rva}")
  if(NOT dllmain EQUAL entry)
    fail("the entry point is not the library's DllMain (entry ${entry}, DllMain ${dllmain})")
  endif()
else()
  fail("cannot find _DllMain@12 in the DLL's symbols to compare with the entry point")
endif()

# ---- sections
execute_process(COMMAND "${OBJDUMP}" -h "${DLL}" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
string(REPLACE "\n" ";" section_lines "${sections}")
set(name "")
foreach(line IN LISTS section_lines)
  if(line MATCHES "^ *[0-9]+ ([^ ]+) +([0-9a-f]+) ")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR size "0x${CMAKE_MATCH_2}")
    if(name MATCHES "^\\.(tls|CRT|ctors|dtors)" AND size GREATER 0)
      fail("section ${name}: the library has nothing to set up at load time")
    endif()
  elseif(name AND line MATCHES "^ +[A-Z]")
    if(NOT line MATCHES "READONLY" AND NOT name STREQUAL ".idata")
      fail("section ${name} is writable: the library has no writable global data")
    endif()
    set(name "")
  endif()
endforeach()

# ---- structured exception handling
if(headers MATCHES "DllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
  math(EXPR no_seh "0x${CMAKE_MATCH_1} & 0x400")
  if(no_seh)
    fail("the image is marked NO_SEH, so the fault guard's handler would not be called")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of ${DLL} failed")
endif()
list(JOIN imported ", " imported)
message(STATUS "${DLL}: ${want} decorated exports, imports from ${imported}, entry point DllMain")
