// The text blocks of aligned_blocks.h as 16 bytes in one SSE2 register, a
// mask with one bit a byte. Part of aligned_blocks.h, which includes it
// after the macros it uses (BCX_READS_PAST_NUL, BCX_BLOCK_INLINE) and
// before choosing its native lanes.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace bcx::blocks {

// 16 bytes in one SSE2 register; a mask has one bit a byte.
struct Sse2Lanes {
  static constexpr std::size_t kSize = 16;
  static constexpr unsigned kBitsPerByte = 1;
  using Block = __m128i;
  using Mask = uint32_t;
  static constexpr Mask kAll = 0xFFFFu;

  BCX_READS_PAST_NUL BCX_BLOCK_INLINE static Block load(const char* a) noexcept {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(a));
  }
  BCX_BLOCK_INLINE static Mask bits(__m128i v) noexcept { return static_cast<Mask>(_mm_movemask_epi8(v)); }
  BCX_BLOCK_INLINE static Mask zeros(Block b) noexcept { return bits(_mm_cmpeq_epi8(b, _mm_setzero_si128())); }
  BCX_BLOCK_INLINE static Mask equal(Block b, char c) noexcept { return bits(_mm_cmpeq_epi8(b, _mm_set1_epi8(c))); }
  BCX_BLOCK_INLINE static Mask digits(Block b) noexcept {
    const __m128i over = _mm_subs_epu8(_mm_sub_epi8(b, _mm_set1_epi8('0')), _mm_set1_epi8(9));
    return bits(_mm_cmpeq_epi8(over, _mm_setzero_si128()));
  }
};

}  // namespace bcx::blocks
