# 64-bit big-endian IBM Z Linux (Debian's g++-s390x-linux-gnu), tests under
# qemu-s390x.
#   cmake --preset s390x
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(BCX_CROSS_TRIPLE s390x-linux-gnu)
set(BCX_MULTIARCH s390x-linux-gnu)
set(BCX_QEMU qemu-s390x)
# GMP for the tests: libgmp-dev:s390x unpacked by .ci/install-deps (it does
# not install beside the native libc), its static library and header.
set(BCX_CROSS_EXTRA_ROOT /opt/bcxlib-cross/s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
