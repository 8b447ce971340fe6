// Membership of the GS1 character sets, one table lookup a byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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

// Bit 0: digit, 1: CSET 82, 2: CSET 39, 3: CSET 64, 4: a byte the
// bracketed syntax treats apart in data: "(", ")" and the escape "\".
enum : uint8_t { kDigitBit = 1, kCset82Bit = 2, kCset39Bit = 4, kCset64Bit = 8, kBracketBit = 16 };

inline constexpr std::array<uint8_t, 256> kCharClass = [] {
  std::array<uint8_t, 256> t{};
  for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] |= kDigitBit;
  for (char c : kCset82Chars) t[static_cast<unsigned char>(c)] |= kCset82Bit;
  for (char c : kCset39Chars) t[static_cast<unsigned char>(c)] |= kCset39Bit;
  for (char c : kCset64Chars) t[static_cast<unsigned char>(c)] |= kCset64Bit;
  for (char c : {'(', ')', '\\'}) t[static_cast<unsigned char>(c)] |= kBracketBit;
  return t;
}();

inline bool isDigitChar(char c) { return (kCharClass[static_cast<unsigned char>(c)] & kDigitBit) != 0; }

// True if every byte has the class bit.
inline bool allInClass(std::string_view s, uint8_t bit) {
  uint8_t all = bit;
  for (char c : s) all &= kCharClass[static_cast<unsigned char>(c)];
  return all != 0;
}

// Eight bytes at a time: a byte is a digit when neither it minus '0' nor
// it plus 0x46 sets its top bit (that is, 0x30 <= byte <= 0x39).
inline bool allDigits(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if ((((w - 0x3030303030303030u) | (w + 0x4646464646464646u)) & 0x8080808080808080u) != 0) return false;
  }
  for (; i < s.size(); ++i)
    if (!isDigitChar(s[i])) return false;
  return true;
}

// The offset of the first "(", ")" or "\\" at or after from, or s.size().
// Eight bytes at a time: a word without one of the three is passed whole
// (a byte equal to c makes a zero byte of word ^ c, which the usual
// zero-byte test finds); a word with one is searched byte by byte.
inline std::size_t findBracketByte(std::string_view s, std::size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  auto hasZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  std::size_t i = from;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (hasZero(w ^ (kOnes * '(')) || hasZero(w ^ (kOnes * ')')) || hasZero(w ^ (kOnes * '\\'))) break;
  }
  for (; i < s.size(); ++i)
    if ((kCharClass[static_cast<unsigned char>(s[i])] & kBracketBit) != 0) return i;
  return s.size();
}

}  // namespace bcx::gs1
