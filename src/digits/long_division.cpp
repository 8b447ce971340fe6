#include "digits/long_division.h"

#include "digits/block_division.h"
#include "digits/decimal_blocks.h"
#include "digits/division_dispatch.h"
#include "digits/short_division.h"
#include "digits/word_division.h"

// The long division's paths: which one a dividend and divisor take, with or
// without the wide kernel (division_dispatch.cpp chooses). Each path gives
// the plain loop's results (plain_division.cpp) on every input: the
// short-dividend path (short_division.cpp), the block path with its
// reciprocal (block_division.cpp) and, for long runs, the chains
// (chained_division.cpp).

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

}  // namespace

uint32_t divideDecimalBaseline(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, false);
}

// Where the target has no wide kernel, wide is ignored: the baseline.
uint32_t divideDecimalWide(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, true);
}

}  // namespace bcx::digits
