#include "digits/division_dispatch.h"

#include "digits/decimal_blocks.h"
#include "digits/long_division.h"
#if defined(BCX_HAVE_AVX2) && defined(__ELF__)
#include <cpuid.h>
#endif
#if defined(BCX_HAVE_AVX2) && defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

// The processor check and the kernel choice of divideDecimal: on ELF by an
// indirect function that the loader resolves once, on Windows by asking
// the system, elsewhere the baseline alone.

namespace bcx::digits {

#if defined(BCX_HAVE_AVX2) && defined(__ELF__)

namespace {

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

}  // namespace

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

DivisionKernel divisionKernel() noexcept { return avx2Usable() ? DivisionKernel::kWide : DivisionKernel::kBaseline; }

#elif defined(BCX_HAVE_AVX2) && defined(_WIN32)

namespace {

// No indirect functions in a DLL, and it runs no start-up code, so libgcc's
// processor table behind __builtin_cpu_supports would stay empty (and be
// writable data of the DLL's own). The system reports the feature, OS support
// for the wide registers included, without asking the processor (slow where
// a hypervisor intercepts it).
inline bool avx2Usable() noexcept { return IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0; }

}  // namespace

// Only dividends long enough for the wide kernel ask.
uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  if (dividend.size() >= kReciprocalFrom && avx2Usable()) return divideDecimalWide(dividend, divisor, quotient);
  return divideDecimalBaseline(dividend, divisor, quotient);
}

DivisionKernel divisionKernel() noexcept { return avx2Usable() ? DivisionKernel::kWide : DivisionKernel::kBaseline; }

#else

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideDecimalBaseline(dividend, divisor, quotient);
}

DivisionKernel divisionKernel() noexcept { return DivisionKernel::kBaseline; }

#endif

}  // namespace bcx::digits
