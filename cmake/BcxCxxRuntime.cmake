# BCX_CXX_RUNTIME_LIBS: the libraries the C++ compiler links beyond those of
# the C compiler (with GCC: stdc++ and m). A host that links the static
# library with a C linker needs them; a C++ linker adds them itself.
set(BCX_CXX_RUNTIME_LIBS "")
foreach(_bcx_lib IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
  if(NOT _bcx_lib IN_LIST CMAKE_C_IMPLICIT_LINK_LIBRARIES AND NOT _bcx_lib MATCHES "^-")
    list(APPEND BCX_CXX_RUNTIME_LIBS "${_bcx_lib}")
  endif()
endforeach()
unset(_bcx_lib)
