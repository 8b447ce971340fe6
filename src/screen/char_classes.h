// Character classes of the filters, by code alone: no locale, no case folding,
// and the bytes 0x80-0xFF in no class whatever the signedness of char.
#pragma once

namespace bcx::screen {

inline unsigned code(char c) noexcept { return static_cast<unsigned char>(c); }

inline bool isPrintableAscii(char c) noexcept { return code(c) >= 0x20 && code(c) <= 0x7E; }
inline bool isAsciiDigit(char c) noexcept { return code(c) >= '0' && code(c) <= '9'; }
inline bool isAsciiAlnum(char c) noexcept {
  const unsigned u = code(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace bcx::screen
