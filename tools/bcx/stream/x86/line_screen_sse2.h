// The screens of the fast lines in SSE2 registers: each 16-byte piece
// compared at once, its bytes one mask. Part of line_screen.h, which
// includes it after the portable forms.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace bcx::tool::stream {

struct Sse2Screen {};

// The digits of the 16 bytes v, one bit a byte.
inline uint32_t digitBits(__m128i v) noexcept {
  const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
}

// Each 16-byte piece of the group against its expected pattern (a group
// spans whole pieces, so they tile it).
inline bool groupMatches(Sse2Screen, const char* text, std::size_t len, std::size_t, const uint32_t* pattern) noexcept {
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t c = 0; c < len / 16; ++c) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * c));
    const uint32_t digits = digitBits(v);
    const auto ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    if ((digits | ends << 16) != pattern[c]) return false;
  }
  return true;
}

inline uint64_t lfMask(Sse2Screen, const char* p) noexcept {
  uint64_t m = 0;
  const __m128i lf = _mm_set1_epi8('\n');
  for (int c = 0; c < 4; ++c) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * c));
    m |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * c);
  }
  return m;
}

inline bool digitsOnly(Sse2Screen, const char* line, std::size_t len) noexcept {
  const uint32_t digits = digitBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)));
  const uint32_t all = (uint32_t{1} << len) - 1;
  return (digits & all) == all;
}

}  // namespace bcx::tool::stream
