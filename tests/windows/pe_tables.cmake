# Reads bcxlib.dll's PE headers with the cross binutils and checks them:
#   exports   exactly the export list's names for the architecture (x86:
#             stdcall-decorated, x64: plain), each by name,
#             and nothing else (no plain duplicates, no runtime symbols, no
#             entry reached by ordinal only);
#   imports   from KERNEL32 alone: the library measures and searches texts
#             with its own code, so nothing comes from msvcrt.dll (whose
#             presence and version a host then need not care about), and
#             the C++ runtime is linked in statically;
#   entry     the loader calls the library's DllMain itself, and no C runtime
#             start-up code;
#   sections  nothing writable but the import table (and the resource
#             section, which GNU ld marks so), and no TLS or
#             constructor tables: the library has no global state to set up;
#   SEH       x86: the image is not marked as using no structured exception
#             handlers (the fault guard registers one), and its load
#             configuration has a SafeSEH table listing exactly the fault
#             guard's handler; x64: the guarded exports have unwind
#             information naming a handler;
#   debug     no DWARF data in the image; a debug directory naming
#             bcxlib.pdb, which exists beside it, as does bcxlib.dll.debug;
#   hardening DYNAMIC_BASE and NX_COMPAT, and on x64 HIGH_ENTROPY_VA.
#
#   cmake -DOBJDUMP=... -DNM=... -DREADOBJ=llvm-readobj -DDLL=bcxlib.dll -DEXPECTED=exports.txt
#         -DBITS=32|64 -P pe_tables.cmake
# EXPECTED holds the export names, one a line.
cmake_policy(VERSION 3.25)
foreach(var OBJDUMP NM READOBJ DLL EXPECTED BITS)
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
set(imported "")
set(dll "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\tDLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    if(NOT dll STREQUAL "kernel32.dll")
      fail("imports from ${CMAKE_MATCH_1}: the library's only imports are KERNEL32's")
    endif()
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+ +([^ ]+)")
    list(APPEND imported "${dll}!${CMAKE_MATCH_1}")
  elseif(line STREQUAL "")
    set(dll "")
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
if(BITS EQUAL 32)
  set(entry_symbol "_DllMain@12")
else()
  set(entry_symbol "DllMain")
endif()
if(rc EQUAL 0 AND symbols MATCHES "([0-9a-fA-F]+) T ${entry_symbol}\n" AND DEFINED entry_rva AND DEFINED image_base)
  math(EXPR dllmain "0x${CMAKE_MATCH_1}")
  math(EXPR entry "0x${image_base} + 0x${entry_rva}")
  if(NOT dllmain EQUAL entry)
    fail("the entry point is not the library's DllMain (entry ${entry}, DllMain ${dllmain})")
  endif()
else()
  fail("cannot find ${entry_symbol} in the DLL's symbols to compare with the entry point")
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
    # The loader fills the import table; GNU ld marks the resource section
    # writable, though nothing writes it.
    if(NOT line MATCHES "READONLY" AND NOT name MATCHES "^\\.(idata|rsrc)$")
      fail("section ${name} is writable: the library has no writable global data")
    endif()
    set(name "")
  endif()
endforeach()

# ---- structured exception handling and hardening
set(characteristics 0)
if(headers MATCHES "DllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
  math(EXPR characteristics "0x${CMAKE_MATCH_1}")
else()
  fail("no DllCharacteristics")
endif()
set(required "DYNAMIC_BASE=0x40" "NX_COMPAT=0x100")
if(BITS EQUAL 64)
  list(APPEND required "HIGH_ENTROPY_VA=0x20")
endif()
foreach(flag IN LISTS required)
  string(REPLACE "=" ";" flag "${flag}")
  list(GET flag 0 flag_name)
  list(GET flag 1 flag_bit)
  math(EXPR set_bit "${characteristics} & ${flag_bit}")
  if(NOT set_bit)
    fail("the image is not marked ${flag_name}")
  endif()
endforeach()
if(BITS EQUAL 32)
  math(EXPR no_seh "${characteristics} & 0x400")
  if(no_seh)
    fail("the image is marked NO_SEH, so the fault guard's handler would not be called")
  endif()
  execute_process(COMMAND "${READOBJ}" --coff-load-config "${DLL}" OUTPUT_VARIABLE load_config RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT load_config MATCHES "LoadConfig \\[")
    fail("no load-configuration directory, so no SafeSEH table")
  elseif(NOT load_config MATCHES "SEHTable \\[\n([^]]*)\\]")
    fail("the load configuration has no SafeSEH table")
  else()
    string(REGEX MATCHALL "0x[0-9A-Fa-f]+" handlers "${CMAKE_MATCH_1}")
    if(symbols MATCHES "([0-9a-fA-F]+) T _bcxFaultGuardHandler\n")
      set(handler "0x${CMAKE_MATCH_1}")
      string(TOUPPER "${handlers}" handlers_upper)
      string(TOUPPER "${CMAKE_MATCH_1}" handler_upper)
      if(NOT handlers_upper STREQUAL "0X${handler_upper}")
        fail("the SafeSEH table lists ${handlers}, not exactly the fault guard's handler ${handler}")
      endif()
    else()
      fail("cannot find _bcxFaultGuardHandler in the DLL's symbols to compare with the SafeSEH table")
    endif()
  endif()
else()
  # objdump -p prints each function's unwind information after the .pdata
  # table: the guarded calculators' entries carry a handler (EHANDLER).
  execute_process(COMMAND "${OBJDUMP}" -x "${DLL}" OUTPUT_VARIABLE unwind RESULT_VARIABLE rc)
  string(REGEX MATCHALL "EHANDLER" handlers "${unwind}")
  list(LENGTH handlers handlers)
  if(NOT handlers EQUAL 3)
    fail("${handlers} functions have an exception handler in their unwind information; the fault guard has 3")
  endif()
endif()

# ---- debug information, in files of its own
execute_process(COMMAND "${OBJDUMP}" -h "${DLL}" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_info")
  fail("the image holds its DWARF data instead of bcxlib.dll.debug")
endif()
if(NOT headers MATCHES "CodeView[^\n]*\n\\(format RSDS[^\n]* pdb [^\n]*bcxlib\\.pdb\\)")
  fail("the debug directory does not name bcxlib.pdb")
endif()
get_filename_component(dir "${DLL}" DIRECTORY)
foreach(file bcxlib.pdb bcxlib.dll.debug)
  if(NOT EXISTS "${dir}/${file}")
    fail("no ${file} beside the DLL")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of ${DLL} failed")
endif()
list(JOIN imported ", " imported)
message(STATUS "${DLL}: ${want} exports, imports from ${imported}, entry point DllMain")
