// Digit sums over a digit string: each character adds its digit value (code
// as signed 8-bit, minus 48), so non-digits are never rejected and can make a
// sum negative. Positions count from 0 at the start of the text. Sums wrap
// like the 32-bit integers they are; unsigned arithmetic keeps that defined
// for texts long enough to overflow.
//
// One pass finds the text's end and forms both sums, so nothing measures the
// text first. Inline, so that a constant limit unrolls in the caller.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/decimal_blocks.h"
#include "digits/text_kinds.h"
#include "common/byte_order.h"
#include "common/text.h"

namespace bcx::digits {

// The even sum (positions 0, 2, 4, ...) and the odd sum (1, 3, 5, ...) of a
// text's first characters, at most limit of them, and how many that was.
// They are the sums of the text fitted to limit characters as well, since a
// '0' of padding adds nothing.
struct TextSums {
  int32_t even;
  int32_t odd;
  std::size_t length;

  int32_t total() const noexcept { return static_cast<int32_t>(static_cast<uint32_t>(even) + static_cast<uint32_t>(odd)); }
};

template <class Text>
inline TextSums textSums(const char* text, Text end, std::size_t limit) noexcept {
  uint32_t even = 0;
  uint32_t odd = 0;
  std::size_t i = 0;
  while (i < limit && end.at(text + i) != '\0') {
    even += static_cast<uint32_t>(digitValue(text[i++]));
    if (i == limit || end.at(text + i) == '\0') break;
    odd += static_cast<uint32_t>(digitValue(text[i++]));
  }
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), i};
}

// The same over the whole text: its first 16 characters unrolled as above,
// the rest four characters a round.
template <class Text>
inline TextSums textSums(const char* text, Text end) noexcept {
  constexpr std::size_t kUnrolled = 16;  // even, so positions keep their parity
  const TextSums head = textSums(text, end, kUnrolled);
  if (head.length < kUnrolled) return head;
  auto even = static_cast<uint32_t>(head.even);
  auto odd = static_cast<uint32_t>(head.odd);
  const char* p = text + kUnrolled;
  for (;; p += 4) {
    if (end.at(p) == '\0') break;
    even += static_cast<uint32_t>(digitValue(p[0]));
    if (end.at(p + 1) == '\0') {
      p += 1;
      break;
    }
    odd += static_cast<uint32_t>(digitValue(p[1]));
    if (end.at(p + 2) == '\0') {
      p += 2;
      break;
    }
    even += static_cast<uint32_t>(digitValue(p[2]));
    if (end.at(p + 3) == '\0') {
      p += 3;
      break;
    }
    odd += static_cast<uint32_t>(digitValue(p[3]));
  }
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), static_cast<std::size_t>(p - text)};
}

// A counted text is readable to its end, so it is summed a word of eight
// characters at a time: each character's signed code plus 128 (its byte
// with the top bit flipped, 0..255) in a 16-bit lane, even positions and
// odd ones apart, the four lanes added by one multiplication. The same
// sums as the loop above, wrapping alike.
inline TextSums textSums(const char* text, Counted end, std::size_t limit) noexcept {
  const auto available = static_cast<std::size_t>(end.end - text);
  const std::size_t n = available < limit ? available : limit;
  constexpr uint64_t kFlip = 0x8080808080808080u;
  constexpr uint64_t kLanes = 0x00FF00FF00FF00FFu;
  constexpr uint64_t kAddLanes = 0x0001000100010001u;
  constexpr uint32_t kBias = 4 * (128 + 48);  // what four flipped bytes hold beyond their digit values
  uint32_t even = 0;
  uint32_t odd = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t w = loadLittle64(text + i) ^ kFlip;
    even += static_cast<uint32_t>(((w & kLanes) * kAddLanes) >> 48) - kBias;
    odd += static_cast<uint32_t>((((w >> 8) & kLanes) * kAddLanes) >> 48) - kBias;
  }
  for (; i < n; ++i) (i % 2 == 0 ? even : odd) += static_cast<uint32_t>(digitValue(text[i]));
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), n};
}

// A padded text: sixteen characters a vector load, the bytes past its end
// masked off, and each load's even and odd bytes added apart (psadbw). The
// same sums as the word loop above, which takes a text beyond the reach.
inline TextSums textSums(const char* text, Padded end, std::size_t limit) noexcept {
#if defined(BCX_HAVE_SSE2)
  const auto available = static_cast<std::size_t>(end.end - text);
  const std::size_t n = available < limit ? available : limit;
  if (n <= kPaddedReach) {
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
    const uint32_t even = static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) - static_cast<uint32_t>((n + 1) / 2) * kBias;
    const uint32_t odd = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums))) -
                         static_cast<uint32_t>(n / 2) * kBias;
    return {static_cast<int32_t>(even), static_cast<int32_t>(odd), n};
  }
#endif
  return textSums(text, Counted{end.end}, limit);
}

// A NUL-terminated text, the form every caller in the library has.
inline TextSums textSums(const char* text, std::size_t limit) noexcept { return textSums(text, Terminated{}, limit); }
inline TextSums textSums(const char* text) noexcept { return textSums(text, Terminated{}); }

// How many digits the text starts with.
template <class Text>
inline std::size_t leadingDigitCount(const char* text, Text end) noexcept {
  std::size_t n = 0;
  while (isDigit(end.at(text + n))) ++n;
  return n;
}

// True if the text holds at least one character and only digits.
template <class Text>
inline bool allDigits(const char* text, Text end) noexcept {
  const std::size_t n = leadingDigitCount(text, end);
  return n != 0 && end.at(text + n) == '\0';
}

}  // namespace bcx::digits
