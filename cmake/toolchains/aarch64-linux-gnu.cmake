# 64-bit ARM Linux (Debian's g++-aarch64-linux-gnu), tests under qemu-aarch64.
#   cmake --preset aarch64
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BCX_CROSS_TRIPLE aarch64-linux-gnu)
set(BCX_MULTIARCH aarch64-linux-gnu)
set(BCX_QEMU qemu-aarch64)
# The tests run on the emulator's fullest processor, which has memory
# tagging (MTE). BCX_TAGGED_MEMORY_ENV is the environment under which the
# suites of texts placed at allocation ends run with glibc's tagged malloc
# and synchronous tag checks (a read past the last 16-byte granule of an
# allocation faults at once; BCX_REQUIRE_TAGGING makes a test prove that it
# does). A build whose own allocator replaces malloc (AddressSanitizer's)
# sets BCX_TAGGED_MEMORY OFF.
set(BCX_QEMU_ARGS -cpu max)
if(NOT DEFINED BCX_TAGGED_MEMORY OR BCX_TAGGED_MEMORY)
  set(BCX_TAGGED_MEMORY_ENV GLIBC_TUNABLES=glibc.mem.tagging=3 BCX_REQUIRE_TAGGING=1)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
