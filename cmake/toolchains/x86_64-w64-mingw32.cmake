# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64); programs built for the target run under Wine's
# 64-bit loader, which CTest uses as the emulator.
#
#   cmake --preset win64      (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(BCX_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Target prefix of the MinGW-w64 tools")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Debian's /usr/bin/wine runs the 32-bit loader when it is installed; 64-bit
# programs need the 64-bit one.
find_program(BCX_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_DEFAULT_PATH)
find_program(BCX_WINE64 wine64)
if(BCX_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BCX_WINE64})
endif()
