# Visual Studio-style builds from Linux: clang-cl for the MSVC target and
# lld-link, without Windows' SDK or C runtime (so no default libraries, and
# CMake's compiler check builds a static library instead of a program).
set(CMAKE_SYSTEM_NAME Windows)
set(BCX_MSVC_TARGET "x86_64" CACHE STRING "i686 or x86_64")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BCX_MSVC_TARGET)  # for CMake's compiler check too
if(BCX_MSVC_TARGET STREQUAL "i686")
  set(CMAKE_SYSTEM_PROCESSOR X86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
find_program(CMAKE_C_COMPILER NAMES clang-cl clang-cl-14 REQUIRED)
set(CMAKE_C_COMPILER_TARGET ${BCX_MSVC_TARGET}-pc-windows-msvc)
find_program(CMAKE_LINKER NAMES lld-link lld-link-14 REQUIRED)
find_program(CMAKE_MT NAMES llvm-mt llvm-mt-14)
find_program(CMAKE_RC_COMPILER NAMES llvm-rc llvm-rc-14)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
