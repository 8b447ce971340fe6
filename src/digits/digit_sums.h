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

#include "common/byte_order.h"
#include "common/text.h"
#include "digits/decimal_blocks.h"
#include "digits/text_kinds.h"
#if defined(BCX_HAVE_SSE2)
#include "digits/x86/digit_sums_sse2.h"
#endif

namespace bcx::digits {

// The even sum (positions 0, 2, 4, ...) and the odd sum (1, 3, 5, ...) of a
// text's first characters, at most limit of them, and how many that was.
// They are the sums of the text fitted to limit characters as well, since a
// '0' of padding adds nothing.
struct TextSums {
  int32_t even;
  int32_t odd;
  std::size_t length;

  int32_t total() const noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(even) + static_cast<uint32_t>(odd));
  }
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

// A padded text: with SSE2, sixteen characters a vector load
// (x86/digit_sums_sse2.h); a text beyond the reach, and every text on other
// targets, takes the word loop above, which gives the same sums.
inline TextSums textSums(const char* text, Padded end, std::size_t limit) noexcept {
#if defined(BCX_HAVE_SSE2)
  const auto available = static_cast<std::size_t>(end.end - text);
  const std::size_t n = available < limit ? available : limit;
  if (n <= kPaddedReach) {
    uint32_t even, odd;
    paddedSums(text, n, even, odd);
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
