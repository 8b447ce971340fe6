// Reading decimal text as a 32-bit integer.
//
// The grammar: optional white space (TAB, LF, VT, FF, CR, space and nothing
// else), an optional sign, digits with at most one '.', at least one digit,
// then an optional exponent: E, e, D or d, an optional sign and at least one
// digit. Reading stops at the first character that does not continue that
// form; a text with no number reads as 0.
//
// The value is defined as the text's decimal number rounded to the nearest
// double (an exact halfway going toward zero) and then clamped and truncated
// toward zero. The reader gets the same integer without forming the double:
// see number_reader.cpp.
#pragma once

#include <cstdint>
#include <string_view>

#include "digits/text_end.h"
#include "frame/ascii_digits.h"

namespace bcx::digits {

// Clamps to [-2147483648, 2147483647] and truncates toward zero; NaN gives
// -2147483648. Comparisons are on the exact double.
int32_t longFromDouble(double value) noexcept;

// The number at the start of text, by the grammar above, as an integer.
// Reads nothing at or beyond text.size(). Short numbers (code texts, small
// decimals) are read directly in integers; the rest by the general method.
int32_t readLong(std::string_view text) noexcept;

// The same for a NUL-terminated text, without measuring it first.
int32_t readLongText(const char* text) noexcept;

// The code-text shortcut: 1 to 9 digits at p followed by nothing that
// continues a number, that is most of what hosts pass. False for any other
// text, which the general reading takes.
template <class Text>
inline bool readCodeDigits(const char* p, Text text, uint32_t& value) noexcept {
  uint32_t v = 0;
  int n = 0;
  char c = text.at(p);
  for (; isDigit(c) && n < 9; c = text.at(p + ++n)) v = 10 * v + static_cast<uint32_t>(c - '0');
  // Most texts end right after their digits.
  if (n == 0 || (c != '\0' && (c == '.' || isDigit(c) || (c | 0x20) == 'e' || (c | 0x20) == 'd'))) return false;
  value = v;  // below 10^9
  return true;
}

// The shortcut on a whole NUL-terminated text, done in the caller.
inline bool readCodeText(const char* text, uint32_t& value) noexcept {
  return readCodeDigits(text, Terminated{}, value);
}

// readLongText with readCodeText inline.
inline int32_t readLongTextInline(const char* text) noexcept {
  uint32_t value;
  return readCodeText(text, value) ? static_cast<int32_t>(value) : readLongText(text);
}

}  // namespace bcx::digits
