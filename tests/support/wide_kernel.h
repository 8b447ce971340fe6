// Whether divideDecimal has its wide (AVX2) kernel to take here, asked of
// the processor independently of the library: x86-64 builds by GCC or
// Clang choose it where the processor and the system support AVX2.
#pragma once

namespace bcx::testing {

inline bool wideDivisionKernelAvailable() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace bcx::testing
