// Runs of digits and of '0's at a place in a text, counted and read in the
// text's aligned blocks (common/aligned_blocks.h) with no branch per
// character: how long the run is, and the value of up to 16 digits. A
// bounded text's bytes past its end count as stopping, and its next block
// is read only if the text reaches into it; a NUL-terminated text's run
// ends at its NUL at the latest, so a block that the run fills holds no NUL
// and the next one may be read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "digits/decimal_blocks.h"
#include "common/aligned_blocks.h"
#include "common/byte_order.h"
#include "digits/text_kinds.h"

namespace bcx::digits {

using blocks::NativeLanes;

// The value of the first k characters of the word, all digits, 1 <= k <= 8:
// shifted to the top, the rest drop out and '0's come in below them.
inline uint64_t leadingValue(uint64_t word, unsigned k) noexcept {
  return parse8(((word - kAsciiZeros) << (64 - 8 * k)) + kAsciiZeros);
}

struct DigitRun {
  std::size_t count;  // 0..16
  uint64_t value;     // below 10^16
};

// The classes a run is made of.
struct DigitBytes {
  template <class Lanes>
  BCX_BLOCK_INLINE static typename Lanes::Mask of(typename Lanes::Block b) noexcept {
    return Lanes::digits(b);
  }
};
struct ZeroChars {
  template <class Lanes>
  BCX_BLOCK_INLINE static typename Lanes::Mask of(typename Lanes::Block b) noexcept {
    return Lanes::equal(b, '0');
  }
};

// The bytes of the block at a that lie past the text (none for a
// NUL-terminated one, whose NUL belongs to no class), and whether the block
// at a lies inside the text at all.
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask pastEnd(const char*, Terminated) noexcept {
  return 0;
}
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask pastEnd(const char* a, Bounded text) noexcept {
  const auto n = static_cast<std::size_t>(text.end - a);
  return n >= Lanes::kSize ? 0 : blocks::fromPlace<Lanes>(n);
}
BCX_BLOCK_INLINE bool reaches(const char*, Terminated) noexcept { return true; }
BCX_BLOCK_INLINE bool reaches(const char* a, Bounded text) noexcept { return a < text.end; }

// How many bytes from p on are of the class, counting at most limit.
template <class Class, class Lanes = NativeLanes, class Text>
BCX_READS_PAST_NUL inline std::size_t runLength(const char* p, Text text, std::size_t limit) noexcept {
  if (!reaches(p, text)) return 0;
  const char* a = blocks::blockOf<Lanes>(p);
  const auto off = static_cast<std::size_t>(p - a);
  auto other = ((~Class::template of<Lanes>(Lanes::load(a))) & Lanes::kAll) | pastEnd<Lanes>(a, text);
  if ((other = blocks::dropBefore<Lanes>(other, off)) != 0) {
    const std::size_t n = blocks::firstOf<Lanes>(other);
    return n < limit ? n : limit;
  }
  for (std::size_t n = Lanes::kSize - off; n < limit; n += Lanes::kSize) {
    a += Lanes::kSize;
    if (!reaches(a, text)) return n;
    other = ((~Class::template of<Lanes>(Lanes::load(a))) & Lanes::kAll) | pastEnd<Lanes>(a, text);
    if (other != 0) {
      const std::size_t m = n + blocks::firstOf<Lanes>(other);
      return m < limit ? m : limit;
    }
  }
  return limit;
}

// The value of the k digits at p (k <= 16), loading only the blocks that
// hold them: words of 8, each shifted to its first digit.
BCX_READS_PAST_NUL inline uint64_t digitsValue(blocks::WordLanes, const char* p, std::size_t k) noexcept {
  uint64_t v = 0;
  while (k != 0) {
    const char* a = blocks::blockOf<blocks::WordLanes>(p);
    const auto off = static_cast<std::size_t>(p - a);
    const std::size_t n = k < 8 - off ? k : 8 - off;
    v = v * kPowersOfTen[n] + leadingValue(blocks::WordLanes::load(a) >> (8 * off), static_cast<unsigned>(n));
    p += n;
    k -= n;
  }
  return v;
}

#if defined(BCX_HAVE_SSE2)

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
  return {k, blockDigits(_mm_sub_epi8(b0, zero), off, e0) * kPowersOfTen[e1] +
                 blockDigits(_mm_sub_epi8(b1, zero), 0, e1)};
}

#endif

template <class Text>
BCX_READS_PAST_NUL inline DigitRun digitRun16(blocks::WordLanes, const char* p, Text text) noexcept {
  const std::size_t k = runLength<DigitBytes, blocks::WordLanes>(p, text, 16);
  return {k, digitsValue(blocks::WordLanes{}, p, k)};
}

// The run of digits at p, at most 16: how many and their value.
template <class Lanes = NativeLanes, class Text>
BCX_READS_PAST_NUL inline DigitRun digitRun(const char* p, Text text) noexcept {
  return digitRun16(Lanes{}, p, text);
}

}  // namespace bcx::digits
