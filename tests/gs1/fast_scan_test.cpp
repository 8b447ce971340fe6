// The word-at-a-time scans (and the one-pass character set test) answer as
// a byte-by-byte loop does, on random
// texts of every length up to a few words, the bytes they look for placed
// anywhere.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cset.h"

namespace bcx::gs1 {
namespace {

std::size_t plainFindBracket(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] == '(' || s[i] == ')' || s[i] == '\\') return i;
  return s.size();
}

bool plainAllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

TEST(FastScan, SameAsThePlainLoop) {
  std::mt19937 rng(25);
  // Mostly digits and letters, with the bytes next to the ones looked for
  // ('\'' '*' '[' ']' '/' ':') and bytes above 0x7F, which a word test
  // could mistake.
  const std::string alphabet = "0123456789AZaz'*[]/:\x80\xff\x29\x28\\";
  for (int round = 0; round < 20000; ++round) {
    const std::size_t n = rng() % 40;
    std::string s;
    const bool digitsOnly = rng() % 2 == 0;
    for (std::size_t i = 0; i < n; ++i)
      s += digitsOnly && rng() % 20 != 0 ? static_cast<char>('0' + rng() % 10) : alphabet[rng() % alphabet.size()];
    const std::size_t from = n == 0 ? 0 : rng() % (n + 1);
    ASSERT_EQ(findBracketByte(s, from), plainFindBracket(s, from)) << s << " from " << from;
    ASSERT_EQ(allDigits(s), plainAllDigits(s)) << s;
    ASSERT_EQ(allInClass(s, kCset82Bit), s.find_first_not_of(kCset82Chars) == std::string::npos) << s;
  }
}

}  // namespace
}  // namespace bcx::gs1
