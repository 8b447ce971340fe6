/*
 * Walks bounded views one character at a time, summing digit values by position parity or testing
 * for digits; evenSum and oddSum each run the whole two-sum pass and keep one half.
 */
#include "digits/digit_sums.h"

#include "frame/text.h"

namespace bcx::digits {

// Sums wrap like the 32-bit integers they are; unsigned arithmetic keeps that
// defined for texts long enough to overflow.
EvenOdd evenOddSums(std::string_view text) noexcept {
  uint32_t even = 0;
  uint32_t odd = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Written as i + 1 < n because n - 1 would wrap for an empty text.
  for (; i + 1 < n; i += 2) {
    even += static_cast<uint32_t>(digitValue(text[i]));
    odd += static_cast<uint32_t>(digitValue(text[i + 1]));
  }
  // An odd length leaves one character, at an even position: "123" gives even 1 + 3 = 4, odd 2.
  if (i < n) even += static_cast<uint32_t>(digitValue(text[i]));
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd)};
}

int32_t evenSum(std::string_view text) noexcept { return evenOddSums(text).even; }

int32_t oddSum(std::string_view text) noexcept { return evenOddSums(text).odd; }

int32_t totalSum(std::string_view text) noexcept {
  uint32_t sum = 0;
  for (char c : text) sum += static_cast<uint32_t>(digitValue(c));
  return static_cast<int32_t>(sum);
}

bool allDigits(std::string_view text) noexcept {
  // Without this test an empty text would pass the loop and count as all digits.
  if (text.empty()) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return true;
}

int32_t leadingDigitCount(std::string_view text) noexcept {
  // Stops at the first non-digit or the view's end: "12a4" gives 2.
  std::size_t count = 0;
  while (count < text.size() && isDigit(text[count])) ++count;
  return static_cast<int32_t>(count);
}

}  // namespace bcx::digits
