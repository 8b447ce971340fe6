// Decimal output against the standard library's, at both sides of every
// change in the number of digits (where the short forms for one to three
// digits hand over to the pair loop) and on random numbers: the digits, the
// NUL, and nothing written after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "frame/buffer_sizes.h"

namespace {

constexpr char kCanary = '\x5a';

void expectWritten(uint32_t n) {
  const std::string want = std::to_string(n);
  std::string out(bcx::kUnsignedTextRoom + 4, kCanary);
  ASSERT_EQ(bcxConvertNumberToString(n, out.data()), out.data()) << n;
  EXPECT_EQ(out.substr(0, want.size()), want) << n;
  EXPECT_EQ(out[want.size()], '\0') << n;
  EXPECT_EQ(out.substr(want.size() + 1), std::string(out.size() - want.size() - 1, kCanary)) << n;
}

TEST(DecimalText, EveryLengthAtItsEdges) {
  std::vector<uint32_t> numbers = {0,   1,   9,    10,   11,          19,          20,          90,
                                   99,  100, 101,  109,  110,         199,         200,         900,
                                   990, 999, 1000, 1001, 4294967294u, 4294967295u, 2147483647u, 2147483648u};
  for (uint64_t p = 10; p <= 1000000000u; p *= 10) {
    numbers.push_back(static_cast<uint32_t>(p - 1));
    numbers.push_back(static_cast<uint32_t>(p));
    numbers.push_back(static_cast<uint32_t>(p + 1));
    numbers.push_back(static_cast<uint32_t>(2 * p - 1));
  }
  for (uint32_t n : numbers) expectWritten(n);
}

TEST(DecimalText, RandomNumbersOfEveryLength) {
  std::mt19937_64 rng(11);
  for (int iter = 0; iter < 20000; ++iter) {
    // Spread over the number of bits, so that short numbers are common.
    const auto n = static_cast<uint32_t>((rng() >> 32) >> (rng() % 33));
    expectWritten(n);
  }
  for (uint32_t n = 0; n < 2000; ++n) expectWritten(n);
}

}  // namespace
