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
// see read_number.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "digits/read_number.h"
#include "digits/text_kinds.h"

namespace bcx::digits {

// Clamps to [-2147483648, 2147483647] and truncates toward zero; NaN gives
// -2147483648. Comparisons are on the exact double.
int32_t longFromDouble(double value) noexcept;

// The number at the start of text, by the grammar above, as an integer.
// Reads nothing at or beyond text.size().
int32_t readLong(std::string_view text) noexcept;

// The same for a NUL-terminated text, without measuring it first; inline,
// since the exported functions are little more than this.
inline int32_t readLongText(const char* text) noexcept { return detail::readNumber(text, Terminated{}); }

}  // namespace bcx::digits
