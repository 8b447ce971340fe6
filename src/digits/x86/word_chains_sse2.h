// The word chains' first pass (word_steps.h) with SSE2: each
// 16-character block's two numbers stay in one vector, multiplied by their
// two factors in one step (pmuludq) and added in two 64-bit lanes.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "digits/decimal_blocks.h"
#include "digits/word_steps.h"

namespace bcx::digits::words {

// The first pass over a run of kWordChains segments of s places at p: the
// places' numbers into value, and into sum the sum of each segment's numbers
// times their factors (all but the last segment's); false if any character
// is not a digit. The products are below 10^8 2^29 and at most 64 are summed:
// below 2^62.
inline bool firstPass(const char* p, std::size_t s, const Factors& factors, Values& value,
                      uint64_t (&sum)[kWordChains - 1]) noexcept {
  __m128i over = _mm_setzero_si128();
  __m128i lanes[kWordChains - 1];
  for (auto& l : lanes) l = _mm_setzero_si128();
  for (std::size_t i = 0; i < s; i += 2) {
    const __m128i factor =
        _mm_set_epi32(0, static_cast<int>(factors.at[s - 2 - i]), 0, static_cast<int>(factors.at[s - 1 - i]));
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kWordChains; ++j) {
      const __m128i x =
          _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * (j * s + i))), _mm_set1_epi8('0'));
      over = _mm_or_si128(over, _mm_subs_epu8(x, _mm_set1_epi8(9)));
      const __m128i eights = eights16(x);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&value[j][i]), eights);
      if (j < kWordChains - 1) {
        const __m128i spread = _mm_shuffle_epi32(eights, _MM_SHUFFLE(3, 1, 1, 0));
        lanes[j] = _mm_add_epi64(lanes[j], _mm_mul_epu32(spread, factor));
      }
    }
  }
  for (std::size_t j = 0; j < kWordChains - 1; ++j) {
    uint64_t lane[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), lanes[j]);
    sum[j] = lane[0] + lane[1];
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
}

}  // namespace bcx::digits::words
