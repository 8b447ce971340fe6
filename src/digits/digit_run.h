// The run of digits at the start of 16 characters, counted and read with no
// branch per character: how many there are (0 to 16) and their value, or
// how many digits or '0's there are. In SSE2 where the target has it (every
// x86-64), else in SWAR on 64-bit words, the first character in the lowest
// byte, which serves every target alike.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digits/decimal_blocks.h"
#include "common/byte_order.h"

// Blocks of a NUL-terminated text may take in bytes past its NUL, inside
// the page that holds it (see text_kinds.h), which the address and thread
// sanitizers would report.
#if defined(__GNUC__)
#define BCX_READS_PAST_NUL __attribute__((no_sanitize("address", "thread")))
#else
#define BCX_READS_PAST_NUL
#endif

namespace bcx::digits {

// How many of the word's 8 characters, from the first, are digits. A byte
// b is flagged when b + 0x46 or b - 0x30 sets its top bit, which happens
// exactly for the bytes outside 0x30..0x39; a carry or borrow only moves
// toward later characters, from a byte that is flagged itself, so the first
// flagged byte is the first non-digit.
inline unsigned leadingDigits(uint64_t word) noexcept {
  const uint64_t flags = ((word + 0x4646464646464646u) | (word - kAsciiZeros)) & 0x8080808080808080u;
  return flags == 0 ? 8u : static_cast<unsigned>(std::countr_zero(flags)) / 8u;
}

// The value of the first k characters of the word, all digits, 1 <= k <= 8:
// shifted to the top, the rest drop out and '0's come in below them.
inline uint64_t leadingValue(uint64_t word, unsigned k) noexcept {
  return parse8(((word - kAsciiZeros) << (64 - 8 * k)) + kAsciiZeros);
}

// How many of the word's 8 characters, from the first, are '0'.
inline unsigned leadingZeroDigits(uint64_t word) noexcept {
  const uint64_t other = word ^ kAsciiZeros;
  return other == 0 ? 8u : static_cast<unsigned>(std::countr_zero(other)) / 8u;
}

struct DigitRun {
  std::size_t count;  // 0..16
  uint64_t value;     // below 10^16
};

// The digits at the start of the 16 characters at p, which may all be read:
// a word of 8 at a time.
BCX_READS_PAST_NUL inline DigitRun digitRun16Swar(const char* p) noexcept {
  const uint64_t first = loadLittle64(p);
  const unsigned k = leadingDigits(first);
  if (k < 8) return {k, k == 0 ? 0 : leadingValue(first, k)};
  const uint64_t second = loadLittle64(p + 8);
  const unsigned more = leadingDigits(second);
  const uint64_t high = parse8(first);
  if (more == 0) return {8, high};
  return {8 + more, high * kPowersOfTen[more] + leadingValue(second, more)};
}

// How many of the 16 characters at p, from the first, are digits, and how
// many are '0': words of 8.
BCX_READS_PAST_NUL inline unsigned digitCount16Swar(const char* p) noexcept {
  const unsigned k = leadingDigits(loadLittle64(p));
  return k < 8 ? k : 8 + leadingDigits(loadLittle64(p + 8));
}

BCX_READS_PAST_NUL inline unsigned zeroCount16Swar(const char* p) noexcept {
  const unsigned k = leadingZeroDigits(loadLittle64(p));
  return k < 8 ? k : 8 + leadingZeroDigits(loadLittle64(p + 8));
}

#if defined(BCX_DIVISION_SSE2)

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

// The same in one SSE2 register: the digits counted with one comparison,
// the characters after them taken as 0s, the 16 read as a number
// (value16), and the zeros that came in divided out.
BCX_READS_PAST_NUL inline DigitRun digitRun16Sse2(const char* p) noexcept {
  const __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  const __m128i over = _mm_subs_epu8(x, _mm_set1_epi8(9));
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
  const auto k = static_cast<unsigned>(std::countr_zero(~digits));  // 0..16
  const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirstBytes + 16 - k));
  const uint64_t padded = value16(_mm_and_si128(keep, x));
  return {k, (padded >> (16 - k)) * kFiveInverses.of[16 - k]};
}

// The counts alone in one SSE2 register: one comparison each.
BCX_READS_PAST_NUL inline unsigned digitCount16Sse2(const char* p) noexcept {
  const __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
  const __m128i over = _mm_subs_epu8(x, _mm_set1_epi8(9));
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())));
  return static_cast<unsigned>(std::countr_zero(~digits));
}

BCX_READS_PAST_NUL inline unsigned zeroCount16Sse2(const char* p) noexcept {
  const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(raw, _mm_set1_epi8('0'))));
  return static_cast<unsigned>(std::countr_zero(~zeros));
}

inline DigitRun digitRun16(const char* p) noexcept { return digitRun16Sse2(p); }
inline unsigned digitCount16(const char* p) noexcept { return digitCount16Sse2(p); }
inline unsigned zeroCount16(const char* p) noexcept { return zeroCount16Sse2(p); }

#else

inline DigitRun digitRun16(const char* p) noexcept { return digitRun16Swar(p); }
inline unsigned digitCount16(const char* p) noexcept { return digitCount16Swar(p); }
inline unsigned zeroCount16(const char* p) noexcept { return zeroCount16Swar(p); }

#endif

}  // namespace bcx::digits
