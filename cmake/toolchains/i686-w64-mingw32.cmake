# Cross-compiling for 32-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-i686); programs built for the target run under Wine, which
# CTest uses as the emulator.
#
#   cmake --preset win32      (or -DCMAKE_TOOLCHAIN_FILE=<this file>)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(BCX_MINGW_PREFIX i686-w64-mingw32 CACHE STRING "Target prefix of the MinGW-w64 tools")
set(CMAKE_C_COMPILER ${BCX_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${BCX_MINGW_PREFIX}-g++)
set(CMAKE_ASM_COMPILER ${BCX_MINGW_PREFIX}-gcc)
set(CMAKE_RC_COMPILER ${BCX_MINGW_PREFIX}-windres)

# Headers and libraries come from the target's tree only; programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BCX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BCX_WINE wine)
if(BCX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BCX_WINE})
endif()
