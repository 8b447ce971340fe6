// Character classes of the filters, by code alone: no locale, no case folding,
// and the bytes 0x80-0xFF in no class whatever the signedness of char.
#pragma once

#include "frame/ascii_digits.h"

namespace bcx::screen {

inline unsigned code(char c) noexcept { return static_cast<unsigned char>(c); }

inline bool isPrintableAscii(char c) noexcept { return code(c) >= 0x20 && code(c) <= 0x7E; }
inline bool isAsciiAlnum(char c) noexcept {
  const unsigned u = code(c);
  return isDigit(c) || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace bcx::screen
