// The run of digits at a place, at most 16, in SSE2 registers
// (blocks::Sse2Lanes): one or two aligned 16-byte loads, their digits one
// mask, read as numbers without a loop over words. Part of digit_run.h,
// which includes it after the classes and bounds it builds on and before
// digitRun, which takes this form where the target has SSE2.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

#include "common/aligned_blocks.h"
#include "digits/decimal_blocks.h"
#include "digits/digit_run.h"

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
alignas(32) inline constexpr unsigned char kFirstBytes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The value of bytes [s, e) of a block (the digits less '0'), all digits:
// the others masked to 0, the 16 read as a number (value16), and the zeros
// that came in after the digits divided out.
BCX_BLOCK_INLINE uint64_t blockDigits(__m128i x, std::size_t s, std::size_t e) noexcept {
  const __m128i keep = _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - s)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - e)));
  const std::size_t t = 16 - e;
  return (value16(_mm_and_si128(keep, x)) >> t) * kFiveInverses.of[t];
}

// The run of digits at p, at most 16, in SSE2 registers without a branch on
// where p lies in its block: the block holding p, and the next one if the
// run fills this one to its end (else the same block again, of which no
// digit counts), their digits one mask, both read as numbers.
template <class Text>
BCX_READS_PAST_NUL inline DigitRun digitRun16(blocks::Sse2Lanes, const char* p, Text text) noexcept {
  using Lanes = blocks::Sse2Lanes;
  if (!reaches(p, text)) return {0, 0};
  const char* a = blocks::blockOf<Lanes>(p);
  const auto off = static_cast<std::size_t>(p - a);
  const __m128i b0 = Lanes::load(a);
  const uint32_t d0 = Lanes::digits(b0) & ~pastEnd<Lanes>(a, text);
  const bool more = ((~d0 & Lanes::kAll) >> off) == 0 && reaches(a + 16, text);
  const __m128i b1 = Lanes::load(a + (more ? 16 : 0));
  const uint32_t d1 = more ? Lanes::digits(b1) & ~pastEnd<Lanes>(a + 16, text) : 0;
  const uint64_t digits = (uint64_t{d0} | (uint64_t{d1} << 16)) >> off;
  const auto run = static_cast<std::size_t>(std::countr_zero(~digits));
  const std::size_t k = run < 16 ? run : 16;
  const std::size_t e = off + k;
  const std::size_t e0 = e < 16 ? e : 16;  // the run's end in the first block, and in the second
  const std::size_t e1 = e - e0;
  const __m128i zero = _mm_set1_epi8('0');
  return {k,
          blockDigits(_mm_sub_epi8(b0, zero), off, e0) * kPowersOfTen[e1] + blockDigits(_mm_sub_epi8(b1, zero), 0, e1)};
}

}  // namespace bcx::digits
