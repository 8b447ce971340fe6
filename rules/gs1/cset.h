// Membership of the GS1 character sets, one table lookup a byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/aligned_blocks.h"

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

// Eight bytes at a time, by the library's word masks (exact byte by byte),
// each word loaded from inside the text; the last bytes one by one.
using Words = blocks::WordLanes;

inline bool allDigits(std::string_view s) {
  std::size_t i = 0;
  for (; i + Words::kSize <= s.size(); i += Words::kSize)
    if (Words::digits(Words::load(s.data() + i)) != Words::kAll) return false;
  for (; i < s.size(); ++i)
    if (!isDigitChar(s[i])) return false;
  return true;
}

// The offset of the first "(", ")" or "\\" at or after from, or s.size().
inline std::size_t findBracketByte(std::string_view s, std::size_t from) {
  std::size_t i = from;
  for (; i + Words::kSize <= s.size(); i += Words::kSize) {
    const Words::Block w = Words::load(s.data() + i);
    if (const Words::Mask m = Words::equal(w, '(') | Words::equal(w, ')') | Words::equal(w, '\\'); m != 0)
      return i + blocks::firstOf<Words>(m);
  }
  for (; i < s.size(); ++i)
    if ((kCharClass[static_cast<unsigned char>(s[i])] & kBracketBit) != 0) return i;
  return s.size();
}

}  // namespace bcx::gs1
