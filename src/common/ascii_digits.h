// Which bytes are digits: '0'..'9' and nothing else, whatever the locale or
// the signedness of char. One test for a byte and one for eight bytes at a
// time, shared by the library and the bcx tool.
#pragma once

#include <cstdint>
#include <cstring>

namespace bcx {

inline bool isDigit(char c) noexcept { return static_cast<unsigned char>(c) - unsigned{'0'} < 10u; }

// All eight bytes of word are digits. A byte is 0x30..0x39 exactly when its
// high nibble is 3 and adding 6 leaves it 3 (0x3A..0x3F carry into 4). A
// carry out of one byte can only come from a byte 0xFA..0xFF, which fails
// by its own nibble, so the test holds in either byte order.
inline bool eightDigits(uint64_t word) noexcept {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
  return ((word & kHigh) | (((word + 0x0606060606060606u) & kHigh) >> 4)) == 0x3333333333333333u;
}

// The same for the eight characters at p.
inline bool eightDigitsAt(const char* p) noexcept {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return eightDigits(word);
}

}  // namespace bcx
