// The 16-character blocks of decimal_blocks.h in SSE2, which every x86-64
// has (and 32-bit x86 built for it): the digits tested and read as numbers
// in one vector, numbers written as digits with multiplies by reciprocals.
// Included by decimal_blocks.h after the words it builds on; other targets
// take the SWAR forms (decimal_blocks_swar.h).
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace bcx::digits {

// The two 8-digit numbers of 16 digits (0..9 each, the first in the lowest
// byte) x holds, as 32-bit lanes 0 (the first 8) and 1.
inline __m128i eights16(__m128i x) noexcept {
  // Pairs (first x 10 + second), then quadruples, then two 8-digit halves.
  const __m128i pairs =
      _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)), _mm_srli_epi16(x, 8));
  const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | (1 << 16)));
  const __m128i packed = _mm_packs_epi32(quads, quads);
  return _mm_madd_epi16(packed, _mm_set1_epi32(10000 | (1 << 16)));
}

// The number whose 16 digits x holds.
inline uint64_t value16(__m128i x) noexcept {
  const __m128i eights = eights16(x);
  const auto hi = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
  const auto lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  return hi * kTen8 + lo;
}

// x - '0' for 16 characters, and whether all are digits.
inline bool digits16(__m128i raw, __m128i& x) noexcept {
  x = _mm_sub_epi8(raw, _mm_set1_epi8('0'));
  // A digit is x <= 9 as an unsigned byte, where saturating x - 9 is 0.
  const __m128i over = _mm_subs_epu8(x, _mm_set1_epi8(9));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
}

// 16 characters: false if any is not a digit, else their value.
inline bool parse16(__m128i raw, uint64_t& value) noexcept {
  __m128i x;
  if (!digits16(raw, x)) return false;
  value = value16(x);
  return true;
}

// 16 characters at p: false if any is not a digit, else their value.
inline bool read16(const char* p, uint64_t& value) noexcept {
  return parse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), value);
}

// 16 characters at p: false if any is not a digit, else the numbers of
// their first and last 8.
inline bool read16Halves(const char* p, uint32_t& hi, uint32_t& lo) noexcept {
  __m128i x;
  if (!digits16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), x)) return false;
  const __m128i eights = eights16(x);
  hi = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
  lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  return true;
}

// hi, lo < 10^8 as 16 digit characters at out, leading zeros included.
inline void write16Halves(uint32_t hi, uint32_t lo, char* out) noexcept {
  const __m128i v = _mm_set_epi32(0, static_cast<int>(lo), 0, static_cast<int>(hi));
  // Each half divided by 10^4 (0xD1B71759 / 2^45, exact below 2^32), giving
  // four 4-digit numbers, one per 32-bit lane, most significant first.
  const __m128i q4 = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
  const __m128i r4 = _mm_sub_epi32(v, _mm_mul_epu32(q4, _mm_set1_epi32(10000)));
  const __m128i fours = _mm_or_si128(q4, _mm_slli_epi64(r4, 32));
  // Each by 100 (5243 / 2^19, exact below 10^4): eight 2-digit numbers.
  const __m128i h = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi32(5243)), 3);
  const __m128i twos =
      _mm_or_si128(h, _mm_slli_epi32(_mm_sub_epi16(fours, _mm_mullo_epi16(h, _mm_set1_epi32(100))), 16));
  // Each by 10 (103 / 2^10, exact below 100): sixteen digits, one per byte.
  const __m128i t = _mm_srli_epi16(_mm_mullo_epi16(twos, _mm_set1_epi16(103)), 10);
  const __m128i ones = _mm_or_si128(t, _mm_slli_epi16(_mm_sub_epi16(twos, _mm_mullo_epi16(t, _mm_set1_epi16(10))), 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(ones, _mm_set1_epi8('0')));
}

// q < 10^16 as 16 digit characters at out, leading zeros included.
inline void write16(uint64_t q, char* out) noexcept {
  write16Halves(static_cast<uint32_t>(q / kTen8), static_cast<uint32_t>(q % kTen8), out);
}

}  // namespace bcx::digits
