# The export table, read from src/frame/exports.inc (the one list of the
# exported functions and their argument bytes). Sets:
#   BCX_EXPORT_NAMES   the function names, in table order
#   BCX_EXPORT_BYTES   the matching argument byte counts
# and provides bcx_write_version_script(path) for ELF builds,
# bcx_windows_export_names(out bits), bcx_write_module_definition(path bits)
# and bcx_write_import_definition(path bits) for Windows, and
# bcx_write_export_list(path) for the scripts that check what a build
# exports.
set(BCX_EXPORTS_FILE "${CMAKE_CURRENT_LIST_DIR}/../src/frame/exports.inc")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BCX_EXPORTS_FILE}")

file(STRINGS "${BCX_EXPORTS_FILE}" _bcx_lines REGEX "^BCX_EXPORT\\(")
set(BCX_EXPORT_NAMES "")
set(BCX_EXPORT_BYTES "")
foreach(_line IN LISTS _bcx_lines)
  if(_line MATCHES "^BCX_EXPORT\\(([A-Za-z0-9_]+), *([0-9]+)\\)")
    list(APPEND BCX_EXPORT_NAMES "${CMAKE_MATCH_1}")
    list(APPEND BCX_EXPORT_BYTES "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(LENGTH BCX_EXPORT_NAMES BCX_EXPORT_COUNT)

# A linker version script that makes exactly the listed names global.
function(bcx_write_version_script path)
  set(_body "{\n  global:\n")
  foreach(_name IN LISTS BCX_EXPORT_NAMES)
    string(APPEND _body "    ${_name};\n")
  endforeach()
  string(APPEND _body "  local:\n    *;\n};\n")
  file(CONFIGURE OUTPUT "${path}" CONTENT "${_body}" @ONLY)
endfunction()

# The names a Windows DLL exports, in table order: on 32-bit Windows each
# function's stdcall-decorated name ("_NAME@BYTES"), on 64-bit Windows (one
# calling convention, no decoration) its plain name.
function(bcx_windows_export_names out bits)
  set(_names "")
  foreach(_name _bytes IN ZIP_LISTS BCX_EXPORT_NAMES BCX_EXPORT_BYTES)
    if(bits EQUAL 32)
      list(APPEND _names "_${_name}@${_bytes}")
    else()
      list(APPEND _names "${_name}")
    endif()
  endforeach()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

# A module-definition file for Windows, nothing but the listed functions,
# each under its export name only; on 32-bit Windows the name is bound to the
# compiler's stdcall symbol ("_NAME@BYTES = NAME@BYTES").
function(bcx_write_module_definition path bits)
  bcx_windows_export_names(_exports ${bits})
  set(_body "LIBRARY bcxlib\nEXPORTS\n")
  foreach(_export _name _bytes IN ZIP_LISTS _exports BCX_EXPORT_NAMES BCX_EXPORT_BYTES)
    if(bits EQUAL 32)
      string(APPEND _body "    ${_export} = ${_name}@${_bytes}\n")
    else()
      string(APPEND _body "    ${_export}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${path}" CONTENT "${_body}" @ONLY)
endfunction()

# A module-definition file for Microsoft's way of making an import library
# (lib /def, lld-link /def): each function under the symbol a caller's object
# references, which is also its export name (no "=": Microsoft's tools read
# "A = B" as export A of the symbol B).
function(bcx_write_import_definition path bits)
  bcx_windows_export_names(_exports ${bits})
  list(JOIN _exports "\n    " _lines)
  file(CONFIGURE OUTPUT "${path}" CONTENT "LIBRARY bcxlib\nEXPORTS\n    ${_lines}\n" @ONLY)
endfunction()

# The names the library of this build exports, one a line in table order:
# on Windows as its DLL exports them (bcx_windows_export_names), elsewhere
# the plain names. The packaging checks in .ci/ read it instead of parsing
# exports.inc themselves.
function(bcx_write_export_list path)
  if(WIN32)
    math(EXPR _bits "${CMAKE_SIZEOF_VOID_P} * 8")
    bcx_windows_export_names(_names ${_bits})
  else()
    set(_names "${BCX_EXPORT_NAMES}")
  endif()
  list(JOIN _names "\n" _lines)
  file(CONFIGURE OUTPUT "${path}" CONTENT "${_lines}\n" @ONLY)
endfunction()
