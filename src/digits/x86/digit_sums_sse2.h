// The digit sums of a padded text in SSE2 (digit_sums.h): sixteen
// characters a vector load, the bytes past the text's first n masked off,
// and each load's even and odd bytes added apart (psadbw). Each character
// adds its signed code less 48, as in the word loop of digit_sums.h; the
// sums wrap alike.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace bcx::digits {

// The even and odd sums of the first n characters at text, whose 16-byte
// loads up to n rounded up to 16 are readable (a padded text's reach).
inline void paddedSums(const char* text, std::size_t n, uint32_t& even, uint32_t& odd) noexcept {
  const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i evenLanes = _mm_set1_epi16(0x00FF);
  const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i sums = _mm_setzero_si128();  // even, odd: one 64-bit lane each
  for (std::size_t i = 0; i < n; i += 16) {
    const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), flip);
    const __m128i keep = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n - i < 16 ? n - i : 16)), lane);
    const __m128i e = _mm_sad_epu8(_mm_and_si128(v, _mm_and_si128(keep, evenLanes)), _mm_setzero_si128());
    const __m128i o = _mm_sad_epu8(_mm_and_si128(v, _mm_andnot_si128(evenLanes, keep)), _mm_setzero_si128());
    sums = _mm_add_epi64(sums, _mm_add_epi64(_mm_unpacklo_epi64(e, o), _mm_unpackhi_epi64(e, o)));
  }
  constexpr uint32_t kBias = 128 + 48;  // what a flipped byte holds beyond its digit value
  even = static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) - static_cast<uint32_t>((n + 1) / 2) * kBias;
  odd = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums))) - static_cast<uint32_t>(n / 2) * kBias;
}

}  // namespace bcx::digits
