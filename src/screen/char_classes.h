// Character classes of the filters, by code alone: no locale, no case folding,
// and the bytes 0x80-0xFF in no class whatever the signedness of char.
#pragma once

#include "common/ascii_digits.h"
#include "common/text.h"

namespace bcx::screen {

inline bool isPrintableAscii(char c) noexcept { return unsignedCode(c) >= 0x20 && unsignedCode(c) <= 0x7E; }
inline bool isAsciiAlnum(char c) noexcept {
  const unsigned u = unsignedCode(c);
  return isDigit(c) || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace bcx::screen
