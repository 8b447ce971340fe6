// Membership of the GS1 character sets, one table lookup a byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bcx::gs1 {

// CSET 82 in the order of its values (the alphanumeric check pair weighs
// each character by its place here).
inline constexpr std::string_view kCset82Chars =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kCset39Chars = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// CSET 64 without its "=" padding.
inline constexpr std::string_view kCset64Chars = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// The check pair's characters, in the order of their values.
inline constexpr std::string_view kCset32Chars = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// Bit 0: digit, 1: CSET 82, 2: CSET 39, 3: CSET 64.
enum : uint8_t { kDigitBit = 1, kCset82Bit = 2, kCset39Bit = 4, kCset64Bit = 8 };

inline constexpr std::array<uint8_t, 256> kCharClass = [] {
  std::array<uint8_t, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] |= kDigitBit;
  for (char c : kCset82Chars) t[static_cast<unsigned char>(c)] |= kCset82Bit;
  for (char c : kCset39Chars) t[static_cast<unsigned char>(c)] |= kCset39Bit;
  for (char c : kCset64Chars) t[static_cast<unsigned char>(c)] |= kCset64Bit;
  return t;
}();

inline bool isDigitChar(char c) { return (kCharClass[static_cast<unsigned char>(c)] & kDigitBit) != 0; }

inline bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigitChar(c)) return false;
  return true;
}

}  // namespace bcx::gs1
