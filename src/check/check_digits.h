// Check characters of the supported linear symbologies. Every calculator is a
// weighted sum of digit values taken modulo 10 (modulo 4 for the 2-digit
// add-on); non-digits are not rejected and count with their digit values.
// Texts are present and not empty here: the exported wrappers test that.
// Tests compare every calculator with its symbology's rule written out
// independently.
//
// Every calculator makes one pass over its text, which finds the text's end
// and forms the digit sums together, so nothing measures the text first. They
// are inline, so that each export is a single function: the absence test and
// the pass share their first read.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/wrapping_integers.h"
#include "digits/digit_sums.h"
#include "digits/number_reader.h"

namespace bcx::check {

// The fixed data lengths of the symbologies that fit their data first.
constexpr int kEan8Data = 7;
constexpr int kEan13Data = 12;
constexpr int kUpcAData = 11;

namespace detail {

// Sums of the text fitted to n characters: EAN and UPC count weights from a
// fixed-length field, so longer data is cut and shorter data padded with '0'.
// A '0' adds nothing to a sum, so the field's sums are those of the text's
// first n characters, without a copy.
//
// The fitting measures the whole text, so the rest of a longer text is still
// read (never summed): a text that runs into unreadable memory faults here as
// it would there, and the 32-bit Windows guard answers -1 for it alike. The
// reads are volatile so that no compiler drops them; a text of exactly n
// characters costs one more read, its NUL.
inline digits::TextSums fittedSums(const char* text, int n) noexcept {
  const auto s = digits::textSums(text, static_cast<std::size_t>(n));
  if (s.length == static_cast<std::size_t>(n)) {
    for (const volatile char* rest = text + n; *rest != '\0'; ++rest) {
    }
  }
  return s;
}

// A counted or padded text is readable to its end by construction: nothing
// to fault on past the field.
inline digits::TextSums fittedSums(const char* text, int n, digits::Counted end) noexcept {
  return digits::textSums(text, end, static_cast<std::size_t>(n));
}

inline digits::TextSums fittedSums(const char* text, int n, digits::Padded end) noexcept {
  return digits::textSums(text, end, static_cast<std::size_t>(n));
}

inline digits::TextSums fittedSums(const char* text, int n, digits::Terminated) noexcept { return fittedSums(text, n); }

inline digits::TextSums wholeSums(const char* text, digits::Terminated) noexcept { return digits::textSums(text); }
inline digits::TextSums wholeSums(const char* text, digits::Counted end) noexcept {
  return digits::textSums(text, end, static_cast<std::size_t>(end.end - text));
}
inline digits::TextSums wholeSums(const char* text, digits::Padded end) noexcept {
  return digits::textSums(text, end, static_cast<std::size_t>(end.end - text));
}

// odd + 3 x even: weight 3 on the first character and every second after it.
inline int32_t tripleEven(digits::TextSums s) noexcept { return wrapAdd(s.odd, wrapMul(3, s.even)); }

// even + 3 x odd: weight 3 on the second character and every second after it.
inline int32_t tripleOdd(digits::TextSums s) noexcept { return wrapAdd(s.even, wrapMul(3, s.odd)); }

}  // namespace detail

// (10 - (s rem 10)) rem 10 with remainders truncated toward zero: always
// 0..9, the least non-negative remainder of -s. Two forms of it, each the
// faster where its arithmetic is native; tests hold both to the definition.
namespace detail {

// -s = 10 x 2^31 - s (mod 10), positive for every 32-bit s: one unsigned
// 64-bit remainder by a constant, no sign to mend.
inline int32_t complementWide(int32_t s) noexcept {
  constexpr int64_t kBias = int64_t{10} << 31;
  return static_cast<int32_t>(static_cast<uint64_t>(kBias - s) % 10u);
}

// With u = s + 2^31 (0..2^32 - 1, the bits of s with the top one flipped),
// -s = 2^31 - u and 2^31 leaves 8: the remainder of 18 - (u rem 10), which
// lies in 9..18. One unsigned 32-bit remainder by a constant and a
// comparison, where a 64-bit remainder would be a sequence of 32-bit steps.
inline int32_t complementNarrow(int32_t s) noexcept {
  const uint32_t t = 18u - (static_cast<uint32_t>(s) ^ 0x80000000u) % 10u;
  return static_cast<int32_t>(t >= 10u ? t - 10u : t);
}

}  // namespace detail

inline int32_t complement(int32_t s) noexcept {
  if constexpr (sizeof(void*) >= 8) {
    return detail::complementWide(s);
  } else {
    return detail::complementNarrow(s);
  }
}

// The calculators, on a present, non-empty text: NUL-terminated (what the
// exports take), or counted (a caller that has screened its digits and
// knows where they end); the fixed-length ones sum only their first N
// characters.
template <class Text = digits::Terminated>
inline int32_t ean8(const char* text, Text end = {}) noexcept {
  return complement(detail::tripleEven(detail::fittedSums(text, kEan8Data, end)));
}

template <class Text = digits::Terminated>
inline int32_t ean13(const char* text, Text end = {}) noexcept {
  return complement(detail::tripleOdd(detail::fittedSums(text, kEan13Data, end)));
}

template <class Text = digits::Terminated>
inline int32_t upcA(const char* text, Text end = {}) noexcept {
  return complement(detail::tripleEven(detail::fittedSums(text, kUpcAData, end)));
}

template <class Text = digits::Terminated>
inline int32_t sscc(const char* text, Text end = {}) noexcept {
  return complement(detail::tripleEven(detail::wholeSums(text, end)));
}

template <class Text = digits::Terminated>
inline int32_t std2of5(const char* text, Text end = {}) noexcept {
  // Weights 3, 1, 3, ... counted from the last character: weight 3 falls on
  // the even positions when the length is odd, on the odd ones otherwise.
  const auto s = detail::wholeSums(text, end);
  return complement(s.length % 2 != 0 ? detail::tripleEven(s) : detail::tripleOdd(s));
}

template <class Text = digits::Terminated>
inline int32_t postnet(const char* text, Text end = {}) noexcept {
  const auto s = detail::wholeSums(text, end);
  return complement(wrapAdd(s.even, s.odd));
}

template <class Text = digits::Terminated>
inline int32_t supp5(const char* text, Text end = {}) noexcept {
  const auto s = detail::wholeSums(text, end);
  return wrapAdd(wrapMul(3, s.even), wrapMul(9, s.odd)) % 10;
}

inline int32_t supp2(const char* text) noexcept {
  // The add-on's own data, two digits and nothing after them, is its value
  // mod 4 at once; everything else is the number the reader makes of it.
  // Each byte is read only once the one before it was a digit.
  if (isDigit(text[0]) && isDigit(text[1]) && text[2] == '\0') return (10 * (text[0] - '0') + (text[1] - '0')) & 3;
  const int32_t number = digits::readLongText(text);
  return number >= 0 ? number & 3 : number % 4;  // the remainder keeps the number's sign
}

}  // namespace bcx::check
