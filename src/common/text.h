// Small helpers shared by every exported function: how a C text becomes the
// bounded view that the library's internals work on, and how a character
// counts. Characters are read as signed 8-bit values whatever the platform's
// char, so bytes 0x80-0xFF compare below every ASCII character.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/ascii_digits.h"
#include "common/text_scan.h"

namespace bcx {

// A present text as a view; the caller has already tested for null.
inline std::string_view view(const char* text) noexcept { return {text, textLength(text)}; }

// True for a null or empty text: the absent-input test of every function.
inline bool absentOrEmpty(const char* text) noexcept { return text == nullptr || *text == '\0'; }

// The character's code as a signed 8-bit number (-128..127): how digit
// values and comparisons count it.
inline int32_t signedCode(char c) noexcept { return static_cast<int32_t>(static_cast<signed char>(c)); }

// The character's code as an unsigned 8-bit number (0..255): how the
// character classes test it.
inline unsigned unsignedCode(char c) noexcept { return static_cast<unsigned char>(c); }

// Digit value: the signed code minus '0'; '0'..'9' give 0..9, nothing is rejected.
inline int32_t digitValue(char c) noexcept { return signedCode(c) - 48; }

}  // namespace bcx
