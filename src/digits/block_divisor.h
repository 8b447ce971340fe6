// A divisor as the 16-digit block steps use it, and the block step itself,
// written once for the single chain, the AVX2 rounds and the chains.
//
// Every step of the plain loop leaves the running remainder r below the
// divisor d, whatever the characters were. While the characters are digits
// and d lies in the exact range, no step wraps, so a block of 16 digits with
// value B is ordinary long division: its 16 quotient characters are the
// digits of floor((r 10^16 + B) / d), below 10^16 because r < d, leading
// zeros included, and the new running remainder is (r 10^16 + B) mod d.
// With 10^16 = q16 d + c16,
//
//   r 10^16 + B = r q16 d + (r c16 + B),
//
// so the block quotient is r q16 + floor(t / d) and the remainder t mod d,
// where t = r c16 + B < 2^29 2^29 + 10^16 < 2^59: only t, its division by
// the reciprocal (reciprocal.h) and t - q d wait for the previous block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/long_division.h"
#include "digits/reciprocal.h"

namespace bcx::digits {

// A divisor 2 <= d <= kExactDivisorMax: its reciprocal and 10^16 = q16 d + c16.
struct BlockDivisor {
  Reciprocal reciprocal;
  uint64_t q16;
  uint64_t c16;
  uint32_t d;

  explicit BlockDivisor(uint32_t divisor) noexcept
      : reciprocal(divisor), q16(kTen16 / divisor), c16(kTen16 % divisor), d(divisor) {}

  // The block's quotient; r becomes the remainder it leaves.
  uint64_t quotientStep(uint64_t& r, uint64_t block) const noexcept {
    const uint64_t t = r * c16 + block;
    const uint64_t q = reciprocal.divide(t);
    const uint64_t quotient = r * q16 + q;
    r = t - q * d;
    return quotient;
  }
  // The remainder alone.
  void remainderStep(uint64_t& r, uint64_t block) const noexcept { r = mulAddMod(r, c16, block); }

  // (a b + c) mod d where a b + c < 2^62, the reciprocal's range: a, b < d
  // and c < d, or c a block (r c16 + block < 2^59).
  uint64_t mulAddMod(uint64_t a, uint64_t b, uint64_t c) const noexcept { return reduce(a * b + c); }
  // x mod d for x < 2^62, in the reciprocal's range.
  uint64_t reduce(uint64_t x) const noexcept { return x - reciprocal.divide(x) * d; }
  // 10^(16 n) mod d, by squaring.
  uint64_t blockPower(std::size_t n) const noexcept {
    uint64_t result = 1, base = c16;
    for (; n != 0; n >>= 1) {
      if ((n & 1) != 0) result = mulAddMod(result, base, 0);
      base = mulAddMod(base, base, 0);
    }
    return result;
  }
};

}  // namespace bcx::digits
