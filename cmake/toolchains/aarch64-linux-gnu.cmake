# 64-bit ARM Linux (Debian's g++-aarch64-linux-gnu), tests under qemu-aarch64.
#   cmake --preset aarch64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BCX_CROSS_TRIPLE aarch64-linux-gnu)
set(BCX_MULTIARCH aarch64-linux-gnu)
set(BCX_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
