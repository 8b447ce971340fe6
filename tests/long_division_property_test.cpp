// Long division against exact big-number division, and the division's fast
// path against its plain one-character-per-step form.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "bcxlib.h"
#include "digits/long_division.h"

namespace {

std::string randomDigits(std::mt19937_64& rng, std::size_t n) {
  std::string s(n, '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  return s;
}

// Divisors spread evenly over their number of digits, so small and large
// divisors are both well represented.
uint32_t randomExactDivisor(std::mt19937_64& rng) {
  const int bits = 1 + static_cast<int>(rng() % 29);  // 429496729 < 2^29
  uint32_t d = static_cast<uint32_t>(rng() & ((uint64_t{1} << bits) - 1)) | (uint32_t{1} << (bits - 1));
  return d > bcx::digits::kExactDivisorMax ? bcx::digits::kExactDivisorMax : d;
}

TEST(LongDivision, MatchesExactBigNumberDivision) {
  std::mt19937_64 rng(20261222);
  mpz_t n, q;
  mpz_inits(n, q, nullptr);
  for (int iter = 0; iter < 4000; ++iter) {
    std::size_t len = iter % 10 == 0 ? rng() % 3000 : rng() % 60;
    std::string dividend = randomDigits(rng, len);
    if (iter % 7 == 0) dividend.insert(0, rng() % 5, '0');  // leading zeros change nothing
    const uint32_t d = iter % 50 == 0 ? bcx::digits::kExactDivisorMax : randomExactDivisor(rng);
    const std::string divisorText = std::to_string(d);

    std::string quotient(dividend.size() + 2, 'Z');
    char remainder[11];
    ASSERT_EQ(bcxDivStr(dividend.c_str(), divisorText.c_str(), quotient.data(), remainder), quotient.data());

    mpz_set_str(n, dividend.empty() ? "0" : dividend.c_str(), 10);
    const unsigned long r = mpz_tdiv_q_ui(q, n, d);
    char* expect = mpz_get_str(nullptr, 10, q);
    EXPECT_STREQ(quotient.c_str(), expect) << dividend << " / " << d;
    EXPECT_EQ(std::to_string(r), remainder) << dividend << " / " << d;
    free(expect);
  }
  mpz_clears(n, q, nullptr);
}

// Any bytes, any divisor (the wrap-around range included), in place or not:
// the fast path writes exactly what the plain path writes, and nothing more.
TEST(LongDivision, FastPathEqualsPlainPathOnEveryInput) {
  std::mt19937_64 rng(7);
  for (int iter = 0; iter < 20000; ++iter) {
    std::size_t len = iter % 20 == 0 ? rng() % 5000 : rng() % 80;
    std::string dividend(len, '0');
    const int mode = iter % 4;  // digits only, digits with a few others, any bytes, long runs of 9s and 0s
    for (auto& c : dividend) {
      if (mode == 0 || (mode == 1 && rng() % 16 != 0)) c = static_cast<char>('0' + rng() % 10);
      else if (mode == 3) c = rng() % 2 ? '9' : '0';
      else c = static_cast<char>(1 + rng() % 255);
    }
    uint32_t d;
    switch (iter % 5) {
      case 0: d = static_cast<uint32_t>(rng()); break;               // anywhere, wrap-around included
      case 1: d = 1 + static_cast<uint32_t>(rng() % 1000); break;
      case 2: d = bcx::digits::kExactDivisorMax - static_cast<uint32_t>(rng() % 3); break;
      case 3: d = bcx::digits::kExactDivisorMax + 1 + static_cast<uint32_t>(rng() % 3); break;
      default: d = 900; break;
    }
    if (d == 0) d = 1;

    std::string plain(len + 2, '\x5a');
    std::string fast(len + 2, '\x5a');
    const uint32_t rp = bcx::digits::divideDecimalPlain(dividend, d, plain.data());
    const uint32_t rf = bcx::digits::divideDecimal(dividend, d, fast.data());
    ASSERT_EQ(rp, rf) << "divisor " << d << " length " << len;
    ASSERT_EQ(plain, fast) << "divisor " << d << " length " << len;

    // The dividend's own storage, with the room an empty dividend needs.
    std::string inPlace = dividend + std::string(2, '\0');
    const uint32_t ri = bcx::digits::divideDecimal({inPlace.data(), len}, d, inPlace.data());
    ASSERT_EQ(ri, rp);
    ASSERT_STREQ(inPlace.c_str(), plain.c_str());
  }
}

}  // namespace
