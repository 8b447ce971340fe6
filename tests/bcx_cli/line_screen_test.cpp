// The screens of bcx's fast lines: the form the target runs (on x86 the
// SSE2 one) and the portable form give the same answer on the same bytes,
// and that answer is the one the bytes call for.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "stream/line_screen.h"

namespace {

using namespace bcx::tool::stream;

// Bytes a screen must tell apart: the digits, their neighbours '/' and ':',
// LF, CR, NUL, a space and bytes with the high bit set (which a signed
// comparison would take for small numbers).
constexpr char kAlphabet[] = {'0', '1', '5', '9', '/', ':', '\n', '\r', '\0', ' ', 'a', '\x80', '\xb0', '\xb9', '\xff'};

std::string randomBytes(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
  std::string s(n, '\0');
  for (char& c : s) c = kAlphabet[pick(rng)];
  return s;
}

TEST(LineScreen, LfMaskMarksEveryLfAndNothingElse) {
  std::mt19937 rng(24);
  for (int round = 0; round < 2000; ++round) {
    const std::string s = randomBytes(rng, 64);
    uint64_t expected = 0;
    for (std::size_t i = 0; i < 64; ++i)
      if (s[i] == '\n') expected |= uint64_t{1} << i;
    ASSERT_EQ(lfMask(PortableScreen{}, s.data()), expected) << round;
    ASSERT_EQ(lfMask(NativeScreen{}, s.data()), expected) << round;
  }
  EXPECT_EQ(lfMask(NativeScreen{}, std::string(64, '\n').data()), ~uint64_t{0});
  EXPECT_EQ(lfMask(NativeScreen{}, std::string(64, '\x8a').data()), 0u);  // '\n' | 0x80
}

TEST(LineScreen, DigitsOnlyLooksAtTheFirstLenBytesAlone) {
  struct Case {
    const char* bytes;  // 16 readable
    std::size_t len;
    bool digits;
  };
  const Case cases[] = {
      {"0123456789012345", 15, true},     {"0123456789012/45", 15, false},
      {"01234567890123:5", 15, false},    {"1234567\nxxxxxxxx", 7, true},
      {"123456\x80\nxxxxxxxx", 7, false}, {"\xb0\xb1\xb2\xb3\xb4\xb5\xb6\xb7xxxxxxxx", 7, false},
      {"9xxxxxxxxxxxxxxx", 1, true},      {"x999999999999999", 1, false},
      {"xxxxxxxxxxxxxxxx", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(digitsOnly(PortableScreen{}, c.bytes, c.len), c.digits) << c.bytes << " " << c.len;
    EXPECT_EQ(digitsOnly(NativeScreen{}, c.bytes, c.len), c.digits) << c.bytes << " " << c.len;
  }
  std::mt19937 rng(26);
  for (int round = 0; round < 4000; ++round) {
    const auto len = static_cast<std::size_t>(round % 16);
    std::string s = randomBytes(rng, 16);
    if (round % 3 != 0)  // mostly digits, so that both answers come up
      for (std::size_t i = 0; i < len; ++i)
        if (rng() % 8 != 0) s[i] = static_cast<char>('0' + rng() % 10);
    const bool portable = digitsOnly(PortableScreen{}, s.data(), len);
    ASSERT_EQ(digitsOnly(NativeScreen{}, s.data(), len), portable) << round;
  }
}

// A group of lines of n digits each (n + 1 bytes with the LF) of 16 lines,
// which spans whole 16-byte pieces, as the fast path's groups do.
TEST(LineScreen, GroupMatchesOnlyWholeLinesOfDigitsEndedByLf) {
  constexpr std::size_t kLines = 16;
  std::mt19937 rng(11);
  for (std::size_t n = 1; n <= 32; ++n) {
    const std::size_t len = kLines * (n + 1);
    std::vector<uint32_t> pattern(len / 16, 0);
    groupPattern(n, len, pattern.data());
    std::string group;
    for (std::size_t k = 0; k < kLines; ++k) {
      for (std::size_t i = 0; i < n; ++i) group += static_cast<char>('0' + rng() % 10);
      group += '\n';
    }
    EXPECT_TRUE(groupMatches(PortableScreen{}, group.data(), len, n, pattern.data())) << n;
    EXPECT_TRUE(groupMatches(NativeScreen{}, group.data(), len, n, pattern.data())) << n;
    // Every byte in turn, changed to each byte that must be refused there
    // (a digit where the LF stands, anything else where a digit does).
    for (std::size_t at = 0; at < len; ++at) {
      for (const char c : kAlphabet) {
        std::string changed = group;
        changed[at] = c;
        const bool fits = at % (n + 1) == n ? c == '\n' : c >= '0' && c <= '9';
        ASSERT_EQ(groupMatches(PortableScreen{}, changed.data(), len, n, pattern.data()), fits) << n << " " << at;
        ASSERT_EQ(groupMatches(NativeScreen{}, changed.data(), len, n, pattern.data()), fits) << n << " " << at;
      }
    }
  }
}

}  // namespace
