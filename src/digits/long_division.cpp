#include "digits/long_division.h"

#include "digits/block_division.h"
#include "digits/decimal_blocks.h"
#include "digits/short_division.h"
#include "digits/word_division.h"
#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)
#include <cpuid.h>
#endif
#if defined(BCX_DIVISION_AVX2) && defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

// The long division's entry: which path a dividend and divisor take, and on
// x86-64 which kernels the processor allows. Each path gives the plain
// loop's results (plain_division.cpp) on every input: the short-dividend
// path (short_division.cpp), the block path with its reciprocal
// (block_division.cpp) and, for long runs, the chains (chained_division.cpp).

namespace bcx::digits {
namespace {

// The whole fast path; wide allows the AVX2 kernel.
uint32_t divideFast(std::string_view dividend, uint32_t divisor, char* quotient, bool wide) noexcept {
  if constexpr (kWordDivision) return divideDecimalWords(dividend, divisor, quotient);
  // Outside the exact range steps may wrap, and 0 is the caller's fault: the
  // plain loop (divideDecimalPlain) answers both, step by step.
  if (divisor == 0 || divisor > kExactDivisorMax) return divideDecimalPlain(dividend, divisor, quotient);
  if (dividend.size() >= kReciprocalFrom && divisor >= 2) return divideLong(dividend, divisor, quotient, wide);
  return divideShort(dividend, divisor, quotient);
}

#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)

// The processor has AVX2 (CPUID leaf 7) and the system saves the 256-bit
// registers across switches (OSXSAVE, and XCR0 holding the SSE and AVX
// state). Asks the processor each time and keeps nothing.
inline bool avx2Usable() noexcept {
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  unsigned lo, hi;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & 6u) != 6u) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
}

uint32_t divideDecimalWide(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, true);
}

#endif

}  // namespace

uint32_t divideDecimalBaseline(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, false);
}

#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)

// The kernel is chosen once, by the loader, through an indirect function:
// the choice lives in the relocated call target, not in data of ours. The
// resolver runs before anything is set up, so it asks the processor alone.
extern "C" {
using DivideFunction = uint32_t(std::string_view, uint32_t, char*) noexcept;
__attribute__((visibility("hidden"), no_sanitize("address", "undefined"))) DivideFunction* bcxChooseDivide() noexcept {
  return avx2Usable() ? &divideDecimalWide : &divideDecimalBaseline;
}
}

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept
    __attribute__((ifunc("bcxChooseDivide")));

#elif defined(BCX_DIVISION_AVX2) && defined(_WIN32)

// No indirect functions in a DLL, and it runs no start-up code, so libgcc's
// processor table behind __builtin_cpu_supports would stay empty (and be
// writable data of the DLL's own). The system reports the feature, OS support
// for the wide registers included, without asking the processor (slow where
// a hypervisor intercepts it); only dividends long enough for the kernel ask.
uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  const bool wide =
      dividend.size() >= kReciprocalFrom && IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0;
  return divideFast(dividend, divisor, quotient, wide);
}

#else

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, false);
}

#endif

}  // namespace bcx::digits
