# Shared part of the Linux cross toolchains: Debian's cross compiler for
# BCX_CROSS_TRIPLE, the target's C and C++ runtime from its cross packages
# (/usr/<triple>), and qemu-user as CTest's emulator. Included by the
# per-target files beside it, which set BCX_CROSS_TRIPLE, BCX_QEMU (and
# BCX_QEMU_ARGS, the emulator options, if any)
# and BCX_MULTIARCH (Debian's multiarch name, where libgmp-dev:<arch>
# installs).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BCX_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BCX_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${BCX_MULTIARCH})

# Headers and libraries of the target only: its cross tree, the multiarch
# directories of / (where libgmp-dev:<arch> puts GMP) and BCX_CROSS_EXTRA_ROOT
# if the target's file names one; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BCX_CROSS_TRIPLE} / ${BCX_CROSS_EXTRA_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CMake packages also where a consumer points (CMAKE_PREFIX_PATH), which
# ONLY would hide outside the roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Target programs run under qemu-user on the cross tree's loader and
# libraries. LD_LIBRARY_PATH keeps the loader there: where Debian's
# libc6:<arch> is installed too (as libgmp-dev:<arch> brings it), the
# loader's cache would otherwise pair the cross tree's ld.so with that other
# libc, a mismatch under which threaded programs hang.
# BCX_QEMU_ENV (a cache list of NAME=VALUE) is set for the emulator itself,
# by env, so that a target runtime which reads /proc/self/environ (the
# sanitizers' does) sees it as well as the target's own environment.
find_program(BCX_QEMU_PROGRAM ${BCX_QEMU} REQUIRED)
if(BCX_QEMU_ENV)
  set(BCX_QEMU_PROGRAM env ${BCX_QEMU_ENV} ${BCX_QEMU_PROGRAM})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BCX_QEMU_PROGRAM} ${BCX_QEMU_ARGS} -L /usr/${BCX_CROSS_TRIPLE}
                                  -E LD_LIBRARY_PATH=/usr/${BCX_CROSS_TRIPLE}/lib)

# GoogleTest is built for the target from the sources libgtest-dev installs.
set(BCX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, built for a target without its packages")
