// Which of the division's kernels this process runs, chosen in one place
// (division_dispatch.cpp) from what the processor has: the baseline, which
// every processor of the build's target runs, or on x86-64 the wide (AVX2)
// kernel. Tests ask it which kernel divideDecimal takes instead of asking
// the processor themselves.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::digits {

enum class DivisionKernel {
  kBaseline,  // divideDecimalBaseline (long_division.h)
  kWide,      // divideDecimalWide: 32 characters a round on long dividends
};

// The kernel divideDecimal runs for long dividends in this process.
DivisionKernel divisionKernel() noexcept;

// divideDecimal with the wide kernel allowed, for processors with AVX2 (an
// x86-64 build by GCC or Clang; elsewhere it is divideDecimalBaseline).
uint32_t divideDecimalWide(std::string_view dividend, uint32_t divisor, char* quotient) noexcept;

}  // namespace bcx::digits
