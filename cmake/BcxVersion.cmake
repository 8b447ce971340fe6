# The project version, read from the public header's BCX_VERSION_MAJOR,
# _MINOR and _PATCH lines so that the header stays the one place it is kept
# and stays usable straight from the source tree. Included before project();
# sets BCX_VERSION ("1.0.0"), and BCX_CONTACT, the project's contact, kept
# in one place: the Maintainer field of debian/control (empty in a tree
# without debian/).
set(_bcx_header "${CMAKE_CURRENT_LIST_DIR}/../include/bcxlib.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_bcx_header}")
file(STRINGS "${_bcx_header}" _bcx_version_lines REGEX "^#define BCX_VERSION_(MAJOR|MINOR|PATCH) ")
foreach(_part MAJOR MINOR PATCH)
  if(NOT _bcx_version_lines MATCHES "#define BCX_VERSION_${_part} +([0-9]+)")
    message(FATAL_ERROR "include/bcxlib.h: no '#define BCX_VERSION_${_part} <number>' line")
  endif()
  set(_bcx_${_part} "${CMAKE_MATCH_1}")
endforeach()
set(BCX_VERSION "${_bcx_MAJOR}.${_bcx_MINOR}.${_bcx_PATCH}")
unset(_bcx_header)
unset(_bcx_version_lines)

# A tree vendored without debian/ has no contact: CPack's archives need none.
set(BCX_CONTACT "")
set(_bcx_control "${CMAKE_CURRENT_LIST_DIR}/../debian/control")
if(EXISTS "${_bcx_control}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_bcx_control}")
  file(STRINGS "${_bcx_control}" _bcx_maintainer REGEX "^Maintainer: ")
  if(NOT _bcx_maintainer MATCHES "^Maintainer: (.+)$")
    message(FATAL_ERROR "debian/control: no 'Maintainer: ' line")
  endif()
  set(BCX_CONTACT "${CMAKE_MATCH_1}")
endif()
unset(_bcx_control)
unset(_bcx_maintainer)
