// Digit sums over a digit string: each character adds its digit value (code
// as signed 8-bit, minus 48), so non-digits are never rejected and can make a
// sum negative. Positions count from 0 at the start of the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/text.h"

namespace bcx::digits {

int32_t evenSum(std::string_view text) noexcept;   // positions 0, 2, 4, ...
int32_t oddSum(std::string_view text) noexcept;    // positions 1, 3, 5, ...
int32_t totalSum(std::string_view text) noexcept;  // every position

// Both sums in one pass, for callers that need the pair.
struct EvenOdd {
  int32_t even;
  int32_t odd;
};
EvenOdd evenOddSums(std::string_view text) noexcept;

// The even and odd sums of a NUL-terminated text's first characters, at
// most limit of them, and how many that was, in the one pass that also finds
// the text's end. They are the sums of the text fitted to limit characters as
// well, since a '0' of padding adds nothing. Inline, so that a constant limit
// unrolls in the caller.
struct TextSums {
  int32_t even;
  int32_t odd;
  std::size_t length;
};

inline TextSums textSums(const char* text, std::size_t limit) noexcept {
  uint32_t even = 0;
  uint32_t odd = 0;
  std::size_t i = 0;
  while (i < limit && text[i] != '\0') {
    even += static_cast<uint32_t>(digitValue(text[i++]));
    if (i == limit || text[i] == '\0') break;
    odd += static_cast<uint32_t>(digitValue(text[i++]));
  }
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), i};
}

// The same over the whole text: its first 16 characters unrolled as above,
// the rest four characters a round.
inline TextSums textSums(const char* text) noexcept {
  constexpr std::size_t kUnrolled = 16;  // even, so positions keep their parity
  const TextSums head = textSums(text, kUnrolled);
  if (head.length < kUnrolled) return head;
  auto even = static_cast<uint32_t>(head.even);
  auto odd = static_cast<uint32_t>(head.odd);
  const char* p = text + kUnrolled;
  for (;; p += 4) {
    if (p[0] == '\0') break;
    even += static_cast<uint32_t>(digitValue(p[0]));
    if (p[1] == '\0') {
      p += 1;
      break;
    }
    odd += static_cast<uint32_t>(digitValue(p[1]));
    if (p[2] == '\0') {
      p += 2;
      break;
    }
    even += static_cast<uint32_t>(digitValue(p[2]));
    if (p[3] == '\0') {
      p += 3;
      break;
    }
    odd += static_cast<uint32_t>(digitValue(p[3]));
  }
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), static_cast<std::size_t>(p - text)};
}

bool allDigits(std::string_view text) noexcept;            // false for an empty text
int32_t leadingDigitCount(std::string_view text) noexcept;

}  // namespace bcx::digits
