// The check-digit calculators against each symbology's rule, written out
// here on its own terms: weights counted from the rightmost data character,
// the check digit being the one that brings the weighted sum up to a multiple
// of 10, and for the 2-digit add-on the number modulo 4. Random data from a
// fixed seed, so a failure repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "check/check_digits.h"
#include "support/check_rules.h"
#include "support/random_size.h"

namespace {

using namespace bcx::testing;

using Calculator = int32_t(BCX_CALL*)(const char*) BCX_NOEXCEPT;

std::string randomDigits(std::mt19937_64& rng, std::size_t n) {
  std::string s(n, '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  return s;
}

// Any bytes but NUL: letters, punctuation, controls and 0x80-0xFF.
std::string randomBytes(std::mt19937_64& rng, std::size_t n) {
  std::string s(n, '0');
  for (auto& c : s) c = static_cast<char>(1 + rng() % 255);
  return s;
}

struct FixedLength {
  const char* name;
  Calculator fn;
  std::size_t n;
};
const FixedLength kFixed[] = {
    {"EAN-8", bcxGetEan8CheckDigit, 7},
    {"EAN-13", bcxGetEan13CheckDigit, 12},
    {"UPC-A", bcxGetUpcACheckDigit, 11},
};

TEST(CheckDigits, FixedLengthCodesFollowTheGs1RuleOnTheirData) {
  std::mt19937_64 rng(31);
  for (const auto& f : kFixed) {
    for (int iter = 0; iter < 5000; ++iter) {
      const std::string data = randomDigits(rng, f.n);
      ASSERT_EQ(f.fn(data.c_str()), mod10Weight3(data)) << f.name << " " << data;
    }
  }
}

TEST(CheckDigits, FixedLengthCodesCutAndPadTheirDataFirst) {
  std::mt19937_64 rng(32);
  for (const auto& f : kFixed) {
    for (int iter = 0; iter < 5000; ++iter) {
      const std::size_t len = 1 + bcx::testing::randomBelow(rng, 2 * f.n + 6);
      const std::string data = randomDigits(rng, len);
      ASSERT_EQ(f.fn(data.c_str()), mod10Weight3(fitted(data, f.n))) << f.name << " " << data;
    }
  }
}

TEST(CheckDigits, SsccFollowsTheGs1RuleOnItsSeventeenDigits) {
  std::mt19937_64 rng(33);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string data = randomDigits(rng, 17);
    ASSERT_EQ(bcxGetSSCCCheckChar(data.c_str()), mod10Weight3(data)) << data;
  }
}

// The SSCC calculator weighs the whole text with weight 3 on its first
// character, whatever its length: neither cut nor padded.
TEST(CheckDigits, SsccWeighsAnyLengthFromTheFirstCharacter) {
  std::mt19937_64 rng(34);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string data = randomDigits(rng, 1 + bcx::testing::randomBelow(rng, 40));
    ASSERT_EQ(bcxGetSSCCCheckChar(data.c_str()), mod10Weight3(oddLength(data))) << data;
  }
}

TEST(CheckDigits, Std2Of5AndPostnetWeighTheWholeText) {
  std::mt19937_64 rng(35);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::size_t len =
        iter % 50 == 0 ? 1 + bcx::testing::randomBelow(rng, 2000) : 1 + bcx::testing::randomBelow(rng, 40);
    const std::string data = randomDigits(rng, len);
    ASSERT_EQ(bcxGetStd2Of5CheckDigit(data.c_str()), mod10Weight3(data)) << data;
    ASSERT_EQ(bcxGetPostnetCheckDigit(data.c_str()), makeMultipleOf10(weightedFromRight(data, 1, 1))) << data;
  }
}

// The 5-digit add-on: weights 3 and 9 alternately, 3 on the rightmost digit,
// and the sum's last digit itself is the check value.
TEST(CheckDigits, FiveDigitAddOnIsTheLastDigitOfItsWeightedSum) {
  std::mt19937_64 rng(36);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string data = randomDigits(rng, 5);
    ASSERT_EQ(bcxGetSupp5CheckDigit(data.c_str()), weightedFromRight(data, 3, 9) % 10) << data;
  }
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string data = randomDigits(rng, 1 + bcx::testing::randomBelow(rng, 40));
    ASSERT_EQ(bcxGetSupp5CheckDigit(data.c_str()), weightedFromRight(oddLength(data), 3, 9) % 10) << data;
  }
}

TEST(CheckDigits, TwoDigitAddOnIsTheNumberModulo4) {
  for (int v = 0; v < 100; ++v) {
    const std::string data = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    ASSERT_EQ(bcxGetSupp2CheckDigit(data.c_str()), v % 4) << data;
  }
  // Longer digit strings: the number, clamped to the 32-bit range.
  std::mt19937_64 rng(37);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string data = randomDigits(rng, 1 + bcx::testing::randomBelow(rng, 14));
    const std::string significant = data.substr(std::min(data.find_first_not_of('0'), data.size()));
    const int64_t value = significant.size() > 10 ? INT64_MAX : (significant.empty() ? 0 : std::stoll(significant));
    ASSERT_EQ(bcxGetSupp2CheckDigit(data.c_str()), std::min<int64_t>(value, INT32_MAX) % 4) << data;
  }
}

// Any bytes: every character counts with its signed value, the complement
// calculators still answer 0..9 and the 5-digit add-on keeps its sum's sign.
TEST(CheckDigits, NonDigitDataCountsWithSignedCharacterValues) {
  std::mt19937_64 rng(38);
  for (int iter = 0; iter < 20000; ++iter) {
    const std::string data = randomBytes(rng, 1 + bcx::testing::randomBelow(rng, 30));
    const char* t = data.c_str();
    for (const auto& f : kFixed) ASSERT_EQ(f.fn(t), mod10Weight3(fitted(data, f.n))) << f.name << " " << iter;
    ASSERT_EQ(bcxGetSSCCCheckChar(t), mod10Weight3(oddLength(data))) << iter;
    ASSERT_EQ(bcxGetStd2Of5CheckDigit(t), mod10Weight3(data)) << iter;
    ASSERT_EQ(bcxGetPostnetCheckDigit(t), makeMultipleOf10(weightedFromRight(data, 1, 1))) << iter;
    ASSERT_EQ(bcxGetSupp5CheckDigit(t), weightedFromRight(oddLength(data), 3, 9) % 10) << iter;
  }
}

// The complement of a sum in both its forms (each target compiles one into
// the calculators), against the definition in 64-bit arithmetic: every sum
// around 0, the 32-bit extremes and the sums around the points where the
// narrow form's bias wraps, and random sums.
TEST(CheckDigits, ComplementFormsFollowTheDefinition) {
  std::vector<int32_t> sums = {INT32_MIN, INT32_MIN + 1, INT32_MIN + 7, INT32_MIN + 8, INT32_MIN + 9,
                               INT32_MAX, INT32_MAX - 1, INT32_MAX - 7, INT32_MAX - 8, INT32_MAX - 9};
  for (int32_t s = -1000; s <= 1000; ++s) sums.push_back(s);
  std::mt19937_64 rng(39);
  for (int i = 0; i < 20000; ++i) sums.push_back(static_cast<int32_t>(rng()));
  for (const int32_t s : sums) {
    const int32_t want = static_cast<int32_t>((10 - int64_t{s} % 10) % 10);
    ASSERT_EQ(bcx::check::detail::complementWide(s), want) << s;
    ASSERT_EQ(bcx::check::detail::complementNarrow(s), want) << s;
  }
}

}  // namespace
