// Decimal blocks of 32 characters with AVX2: read as numbers and tested
// for digits, and numbers written back as digits. x86-64 guarantees only
// SSE2, so only the kernels that division_dispatch.cpp chooses on a
// processor with AVX2 include this.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "digits/decimal_blocks.h"

namespace bcx::digits {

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
  const __m256i x = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), _mm256_set1_epi8('0'));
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

}  // namespace bcx::digits
