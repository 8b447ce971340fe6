// Digit sums over a digit string: each character adds its digit value (code
// as signed 8-bit, minus 48), so non-digits are never rejected and can make a
// sum negative. Positions count from 0 at the start of the text.
#pragma once

#include <cstdint>
#include <string_view>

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

bool allDigits(std::string_view text) noexcept;            // false for an empty text
int32_t leadingDigitCount(std::string_view text) noexcept;

}  // namespace bcx::digits
