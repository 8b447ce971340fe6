# Shared part of the Windows cross toolchains: MinGW-w64's compilers for
# BCX_MINGW_PREFIX, with headers and libraries from the target's tree only
# and programs from the build machine. Included by the per-target files
# beside it, which set the prefix and the processor and name the Wine loader
# that CTest uses as the emulator.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${BCX_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${BCX_MINGW_PREFIX}-g++)
set(CMAKE_ASM_COMPILER ${BCX_MINGW_PREFIX}-gcc)
set(CMAKE_RC_COMPILER ${BCX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BCX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CMake packages in the target's tree and where the consumer points
# (CMAKE_PREFIX_PATH: an unpacked bcxlib archive, for one): ONLY would hide
# the latter. A package's version file refuses it to the wrong pointer size.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
