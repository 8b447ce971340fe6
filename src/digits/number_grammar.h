// The grammar's pieces, as templates over the kinds of text (text_kinds.h):
// white space, the runs of digits and of zeros, the exponent. The whole
// grammar is described in number_reader.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/text.h"
#include "digits/digit_run.h"
#include "digits/text_kinds.h"

namespace bcx::digits::detail {

inline bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The digit c stands for, or 10 or more for any other character.
inline unsigned digitOf(char c) noexcept { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// Saturation bound for the exponent: far beyond any decimal position that a
// text held in memory can shift, small enough that adding a digit count to
// it cannot overflow int64.
constexpr int64_t kExponentCap = int64_t{1} << 50;

// The first character at or after p that is not a digit, and the first that
// is not '0': in the text's aligned blocks (digit_run.h).
template <class Text>
inline const char* skipDigits(const char* p, Text text) noexcept {
  return p + runLength<DigitBytes>(p, text, SIZE_MAX);
}

template <class Text>
inline const char* skipZeros(const char* p, Text text) noexcept {
  return p + runLength<ZeroChars>(p, text, SIZE_MAX);
}

// The exponent after the mantissa that ends at p, 0 if there is none: E, e,
// D or d, an optional sign and at least one digit (without a digit the
// letter is not part of the number). Saturates at kExponentCap.
template <class Text>
inline int64_t readExponent(const char* p, Text text) noexcept {
  if (const char c = text.at(p); (c | 0x20) != 'e' && (c | 0x20) != 'd') return 0;
  const char* q = p + 1;
  bool negative = false;
  if (const char s = text.at(q); s == '+' || s == '-') {
    negative = s == '-';
    ++q;
  }
  int64_t exponent = 0;
  for (char d = text.at(q); isDigit(d); d = text.at(++q))
    if (exponent < kExponentCap) exponent = exponent * 10 + (d - '0');
  return negative ? -exponent : exponent;
}

}  // namespace bcx::digits::detail
