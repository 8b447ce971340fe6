# 32-bit x86 Linux (Debian's g++-i686-linux-gnu), tests under qemu-i386.
# Built for the i686 baseline: no SSE2, so floating point is x87's and the
# division's blocks take the SWAR path; no 128-bit integer type, so the
# reciprocal uses the portable high multiply.
#   cmake --preset i686-linux
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BCX_CROSS_TRIPLE i686-linux-gnu)
set(BCX_MULTIARCH i386-linux-gnu)
set(BCX_QEMU qemu-i386)
set(CMAKE_C_FLAGS_INIT "-march=i686 -mno-sse -mno-sse2 -mfpmath=387")
set(CMAKE_CXX_FLAGS_INIT "-march=i686 -mno-sse -mno-sse2 -mfpmath=387")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
