// Decimal blocks: 8, 16 and 32 digit characters read as numbers, tested for
// being digits on the way, and numbers written back as exactly that many
// digit characters, leading zeros included. SSE2 where the target has it
// (every x86-64), SWAR arithmetic on 64-bit words elsewhere, and AVX2 for
// callers that have checked the processor for it.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/aligned_blocks.h"

#if defined(BCX_BLOCKS_SSE2)
#define BCX_DIVISION_SSE2 1
#endif
#if defined(BCX_DIVISION_SSE2) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BCX_DIVISION_AVX2 1
#define BCX_TARGET_AVX2 __attribute__((target("avx2")))
#endif

#include "common/ascii_digits.h"
#include "common/byte_order.h"

namespace bcx::digits {

constexpr uint64_t kTen8 = 100000000u;

// 10^k for k = 0..16: the place of a run of k digits.
inline constexpr uint64_t kPowersOfTen[17] = {1u,          10u,          100u,          1000u,          10000u,
                                              100000u,     1000000u,     10000000u,     kTen8,          kTen8 * 10u,
                                              kTen8 * 100u, kTen8 * 1000u, kTen8 * 10000u, kTen8 * 100000u, kTen8 * 1000000u,
                                              kTen8 * 10000000u, kTen8 * kTen8};

// SWAR on 64-bit words, the first character in the lowest byte: for the
// short tails everywhere, and for whole blocks where SSE2 is missing.
constexpr uint64_t kAsciiZeros = 0x3030303030303030u;

// The value of 8 digit characters: pairs, then quadruples, then the whole.
inline uint64_t parse8(uint64_t v) noexcept {
  v -= kAsciiZeros;
  v = v * 10 + (v >> 8);
  const uint64_t mask = 0x000000FF000000FFu;
  const uint64_t mul1 = 100 + (uint64_t{1000000} << 32);
  const uint64_t mul2 = 1 + (uint64_t{10000} << 32);
  return (((v & mask) * mul1) + (((v >> 16) & mask) * mul2)) >> 32;
}

// q < 10^8 as 8 digit characters in a word (P. Khuong's radix split by 10^4, 10^2, 10).
inline uint64_t format8(uint64_t q) noexcept {
  const uint64_t merged = (q / 10000) | ((q % 10000) << 32);
  const uint64_t top = ((merged * 10486) >> 20) & ((uint64_t{0x7F} << 32) | 0x7F);
  const uint64_t hundreds = ((merged - 100 * top) << 16) + top;
  uint64_t tens = ((hundreds * 103) >> 10) & 0x000F000F000F000Fu;
  tens += (hundreds - 10 * tens) << 8;
  return tens + kAsciiZeros;
}

// The same on 32-bit words of 4 characters, for targets whose 64-bit
// arithmetic is made of 32-bit steps (32-bit x86).
constexpr uint32_t kAsciiZeros32 = 0x30303030u;

// Whether the 4 characters of word are all digits (as eightDigits).
inline bool fourDigits(uint32_t word) noexcept {
  constexpr uint32_t kHigh = 0xF0F0F0F0u;
  return ((word & kHigh) | (((word + 0x06060606u) & kHigh) >> 4)) == 0x33333333u;
}

// The value of 4 digit characters: two pairs, then the whole.
inline uint32_t parse4(uint32_t v) noexcept {
  v -= kAsciiZeros32;
  v = v * 10 + (v >> 8);
  return (v & 0xFF) * 100 + ((v >> 16) & 0xFF);
}

// n < 10^4 as 4 digit characters in a word: n / 100 (5243 / 2^19, exact
// below 10^4) and n mod 100 in two 16-bit halves, then each by 10
// (103 / 2^10, exact below 100).
inline uint32_t format4(uint32_t n) noexcept {
  const uint32_t a = (n * 5243) >> 19;
  const uint32_t pair = a | ((n - 100 * a) << 16);
  const uint32_t tens = ((pair * 103) >> 10) & 0x000F000Fu;
  return (tens | ((pair - 10 * tens) << 8)) + kAsciiZeros32;
}

// The 8 characters at p: false if any is not a digit, else their value.
inline bool read8Word(const char* p, uint32_t& value) noexcept {
  const uint32_t a = loadLittle32(p), b = loadLittle32(p + 4);
  if (!fourDigits(a) || !fourDigits(b)) return false;
  value = parse4(a) * 10000 + parse4(b);
  return true;
}

// q < 10^8 as 8 digit characters at out.
inline void write8Word(uint32_t q, char* out) noexcept {
  storeLittle32(format4(q / 10000), out);
  storeLittle32(format4(q % 10000), out + 4);
}

#if defined(BCX_DIVISION_SSE2)

// The two 8-digit numbers of 16 digits (0..9 each, the first in the lowest
// byte) x holds, as 32-bit lanes 0 (the first 8) and 1.
inline __m128i eights16(__m128i x) noexcept {
  // Pairs (first x 10 + second), then quadruples, then two 8-digit halves.
  const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                                      _mm_srli_epi16(x, 8));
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
  const __m128i twos = _mm_or_si128(h, _mm_slli_epi32(_mm_sub_epi16(fours, _mm_mullo_epi16(h, _mm_set1_epi32(100))), 16));
  // Each by 10 (103 / 2^10, exact below 100): sixteen digits, one per byte.
  const __m128i t = _mm_srli_epi16(_mm_mullo_epi16(twos, _mm_set1_epi16(103)), 10);
  const __m128i ones = _mm_or_si128(t, _mm_slli_epi16(_mm_sub_epi16(twos, _mm_mullo_epi16(t, _mm_set1_epi16(10))), 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(ones, _mm_set1_epi8('0')));
}

// q < 10^16 as 16 digit characters at out, leading zeros included.
inline void write16(uint64_t q, char* out) noexcept {
  write16Halves(static_cast<uint32_t>(q / kTen8), static_cast<uint32_t>(q % kTen8), out);
}

#else  // blocks in SWAR

inline bool read16(const char* p, uint64_t& value) noexcept {
  const uint64_t a = loadLittle64(p);
  const uint64_t b = loadLittle64(p + 8);
  if (!eightDigits(a) || !eightDigits(b)) return false;
  value = parse8(a) * kTen8 + parse8(b);
  return true;
}

inline void write16(uint64_t q, char* out) noexcept {
  storeLittle64(format8(q / kTen8), out);
  storeLittle64(format8(q % kTen8), out + 8);
}

inline bool read16Halves(const char* p, uint32_t& hi, uint32_t& lo) noexcept {
  return read8Word(p, hi) && read8Word(p + 8, lo);
}

inline void write16Halves(uint32_t hi, uint32_t lo, char* out) noexcept {
  write8Word(hi, out);
  write8Word(lo, out + 8);
}

#endif

#if defined(BCX_DIVISION_AVX2)

// The same reading and writing, 32 characters at a time, for processors
// with AVX2; their callers choose them at run time, since x86-64 guarantees
// only SSE2.

// 32 characters read as numbers, for callers that test them apart: over
// holds each byte's excess over '9' (0 for every digit), eights the four
// 8-digit numbers as 32-bit lanes 0, 1 (the first 16 characters) and 4, 5
// (the second 16), lanes 2, 3, 6, 7 repeating them, and sixteens the two
// 16-digit numbers, first x 10^8 + second, in 64-bit lanes 0 and 2. The
// numbers mean something only where over is 0.
struct Digits32 {
  __m256i over;
  __m256i eights;
  __m256i sixteens;
};

BCX_TARGET_AVX2 inline Digits32 parse32(const char* p) noexcept {
  const __m256i x =
      _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8('0'));
  const __m256i over = _mm256_subs_epu8(x, _mm256_set1_epi8(9));
  const __m256i pairs = _mm256_maddubs_epi16(x, _mm256_set1_epi16(10 | (1 << 8)));
  const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(100 | (1 << 16)));
  const __m256i packed = _mm256_packus_epi32(quads, quads);
  const __m256i eights = _mm256_madd_epi16(packed, _mm256_set1_epi32(10000 | (1 << 16)));
  const __m256i sixteens = _mm256_add_epi64(_mm256_mul_epu32(eights, _mm256_set1_epi64x(static_cast<int64_t>(kTen8))),
                                            _mm256_srli_epi64(eights, 32));
  return {over, eights, sixteens};
}

BCX_TARGET_AVX2 inline bool read32(const char* p, uint64_t& first, uint64_t& second) noexcept {
  const Digits32 digits = parse32(p);
  if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(digits.over, _mm256_setzero_si256())) != -1) return false;
  first = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(digits.sixteens)));
  second = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm256_extracti128_si256(digits.sixteens, 1)));
  return true;
}

BCX_TARGET_AVX2 inline void write32(uint64_t first, uint64_t second, char* out) noexcept {
  const __m256i v = _mm256_set_epi64x(static_cast<int64_t>(second % kTen8), static_cast<int64_t>(second / kTen8),
                                      static_cast<int64_t>(first % kTen8), static_cast<int64_t>(first / kTen8));
  const __m256i q4 = _mm256_srli_epi64(_mm256_mul_epu32(v, _mm256_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
  const __m256i r4 = _mm256_sub_epi32(v, _mm256_mul_epu32(q4, _mm256_set1_epi32(10000)));
  const __m256i fours = _mm256_or_si256(q4, _mm256_slli_epi64(r4, 32));
  const __m256i h = _mm256_srli_epi16(_mm256_mulhi_epu16(fours, _mm256_set1_epi32(5243)), 3);
  const __m256i twos =
      _mm256_or_si256(h, _mm256_slli_epi32(_mm256_sub_epi16(fours, _mm256_mullo_epi16(h, _mm256_set1_epi32(100))), 16));
  const __m256i t = _mm256_srli_epi16(_mm256_mullo_epi16(twos, _mm256_set1_epi16(103)), 10);
  const __m256i ones =
      _mm256_or_si256(t, _mm256_slli_epi16(_mm256_sub_epi16(twos, _mm256_mullo_epi16(t, _mm256_set1_epi16(10))), 8));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_add_epi8(ones, _mm256_set1_epi8('0')));
}


#endif

}  // namespace bcx::digits
