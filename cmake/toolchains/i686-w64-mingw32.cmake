# Cross-compiling for 32-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-i686); programs built for the target run under Wine, which
# CTest uses as the emulator.
#
#   cmake --preset win32      (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(BCX_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Target prefix of the MinGW-w64 tools")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

find_program(BCX_WINE wine)
if(BCX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BCX_WINE})
endif()
