// Division by a divisor fixed for a whole dividend, as a multiply and a
// shift, for the long division's block steps.
#pragma once

#include <bit>
#include <cstdint>

#include "digits/high_multiply.h"

namespace bcx::digits {

// Division of t by a divisor 2 <= d <= 2^30. With s = floor(log2 d) and
// m = ceil(2^(63+s) / d) <= 2^63, floor(t m / 2^(63+s)) = floor(t / d)
// whenever t d <= 2^(63+s): the error t (m - 2^(63+s)/d) / 2^(63+s) then
// stays below 1/d, too little to reach the next integer. Every t below
// 2^62, and every t below d^2 (d^3 <= 2^(63+s) while s <= 30), qualifies.
// This is the round-up method that libdivide uses (Granlund and Montgomery,
// "Division by invariant integers using multiplication", PLDI 1994).
struct Reciprocal {
  uint64_t m;
  int shift;  // s - 1, taken off the high 64 bits of t m

  explicit Reciprocal(uint32_t d) noexcept {
    const int s = static_cast<int>(std::bit_width(d)) - 1;
    // 2^(63+s) = 2^(31+s) 2^32, divided in two 64-bit steps.
    const uint64_t a = uint64_t{1} << (31 + s);
    const uint64_t low = ((a % d) << 32);
    m = ((a / d) << 32) + low / d + (low % d != 0 ? 1 : 0);
    shift = s - 1;
  }
  uint64_t divide(uint64_t t) const noexcept { return mulHigh(t, m) >> shift; }
};

}  // namespace bcx::digits
