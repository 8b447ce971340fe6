// digitsValue for SSE2 blocks (blocks::Sse2Lanes): the value of up to 16
// digits in one or two aligned 16-byte loads, without a loop over words.
// digit_run.h, which holds the word form, includes it where the target has
// SSE2.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "common/aligned_blocks.h"
#include "digits/decimal_blocks.h"

namespace bcx::digits {

// x^-1 modulo 2^64 for odd x, by Newton's iteration (each step doubles the
// correct low bits; x itself is right in the low 3).
constexpr uint64_t inverseOdd(uint64_t x) {
  uint64_t y = x;
  for (int i = 0; i < 5; ++i) y *= 2 - x * y;
  return y;
}

struct FiveInverses {
  uint64_t of[17]{};
};

constexpr FiveInverses makeFiveInverses() {
  FiveInverses t{};
  uint64_t five = 1;
  for (int j = 0; j <= 16; ++j, five *= 5) t.of[j] = inverseOdd(five);
  return t;
}

// 5^-j modulo 2^64: dividing a multiple of 10^j by 10^j is a shift by j
// and a multiplication by this, exactly.
inline constexpr FiveInverses kFiveInverses = makeFiveInverses();
static_assert(kFiveInverses.of[16] * 152587890625u == 1);

// 16 bytes 0xFF then 16 zeros: the 16 read from 16 - k keep the first k.
alignas(32) inline constexpr unsigned char kFirstBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The value of bytes [s, e) of a block (the digits less '0'), all digits:
// the others masked to 0, the 16 read as a number (value16), and the zeros
// that came in after the digits divided out.
BCX_BLOCK_INLINE uint64_t blockDigits(__m128i x, std::size_t s, std::size_t e) noexcept {
  const __m128i keep = _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - s)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - e)));
  const std::size_t t = 16 - e;
  return (value16(_mm_and_si128(keep, x)) >> t) * kFiveInverses.of[t];
}

// The same in SSE2 registers: one block, or two where the digits reach
// into the next.
BCX_READS_PAST_NUL inline uint64_t digitsValue(blocks::Sse2Lanes, const char* p, std::size_t k) noexcept {
  if (k == 0) return 0;
  const char* a = blocks::blockOf<blocks::Sse2Lanes>(p);
  const auto off = static_cast<std::size_t>(p - a);
  const std::size_t e = off + k;
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i first = _mm_sub_epi8(blocks::Sse2Lanes::load(a), zero);
  if (e <= 16) return blockDigits(first, off, e);
  const __m128i second = _mm_sub_epi8(blocks::Sse2Lanes::load(a + 16), zero);
  return blockDigits(first, off, 16) * kPowersOfTen[e - 16] + blockDigits(second, 0, e - 16);
}

}  // namespace bcx::digits
