// The number reader against an exact reference (support/exact_number.h): the
// text's value as a GMP rational, rounded to a double by the C library
// (correctly rounded, ties to even) with exact ties then moved toward zero,
// then clamped and truncated.
#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "bcxlib.h"
#include "digits/number_reader.h"
#include "support/random_size.h"

#include <gmp.h>

#include "support/exact_number.h"

namespace {

using bcx::testing::exactReadLong;

// The exact decimal text of a rational whose denominator is a power of two,
// as every double and every midpoint between two doubles is.
std::string dyadicDecimal(const mpq_t q) {
  mpz_t num, den, five;
  mpz_inits(num, den, five, nullptr);
  mpq_get_num(num, q);
  mpq_get_den(den, q);
  // q = num / 2^p = num * 5^p / 10^p.
  const auto p = static_cast<unsigned long>(mpz_sizeinbase(den, 2) - 1);
  mpz_ui_pow_ui(five, 5, p);
  mpz_mul(num, num, five);
  const bool negative = mpz_sgn(num) < 0;
  mpz_abs(num, num);
  char* s = mpz_get_str(nullptr, 10, num);
  std::string digits(s);
  free(s);
  if (digits.size() <= p) digits.insert(0, p + 1 - digits.size(), '0');
  std::string out = (negative ? "-" : "") + digits.substr(0, digits.size() - p);
  if (p > 0) out += "." + digits.substr(digits.size() - p);
  mpz_clears(num, den, five, nullptr);
  return out;
}

std::string exactDecimal(double v) {
  mpq_t q;
  mpq_init(q);
  mpq_set_d(q, v);
  std::string out = dyadicDecimal(q);
  mpq_clear(q);
  return out;
}

// The midpoint between a double and the next one toward zero, exactly.
std::string midpointBelow(double v) {
  mpq_t a, b;
  mpq_inits(a, b, nullptr);
  mpq_set_d(a, v);
  mpq_set_d(b, std::nextafter(v, 0.0));
  mpq_add(a, a, b);
  mpq_div_2exp(a, a, 1);
  std::string out = dyadicDecimal(a);
  mpq_clears(a, b, nullptr);
  return out;
}

// Rewrites a plain decimal text with its point moved `shift` places left and
// an exponent that compensates, with a random exponent letter.
std::string withExponent(const std::string& plain, int shift, std::mt19937_64& rng) {
  std::string sign;
  std::string body = plain;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    sign = body.substr(0, 1);
    body = body.substr(1);
  }
  std::size_t point = body.find('.');
  std::string digits = body;
  if (point == std::string::npos) point = body.size();
  else digits.erase(point, 1);
  long newPoint = static_cast<long>(point) - shift;
  while (newPoint < 0) {
    digits.insert(0, "0");
    ++newPoint;
  }
  while (static_cast<std::size_t>(newPoint) > digits.size()) digits += "0";
  std::string out = sign + digits.substr(0, static_cast<std::size_t>(newPoint)) + "." +
                    digits.substr(static_cast<std::size_t>(newPoint));
  if (out.back() == '.') out += "0";
  static const char letters[] = "eEdD";
  out += letters[rng() % 4];
  if (shift < 0) out += "-";
  else if (rng() % 2) out += "+";
  out += std::to_string(std::labs(shift));
  return out;
}

void expectMatches(const std::string& text) {
  ASSERT_EQ(bcxGetLongFromString(text.c_str()), exactReadLong(text)) << '"' << text << '"';
  ASSERT_EQ(bcx::digits::readLong(text), exactReadLong(text)) << '"' << text << '"';
}

int64_t pick(std::mt19937_64& rng) {
  switch (rng() % 6) {
    case 0: return static_cast<int64_t>(rng() % 20);
    case 1: return 2147483647 - static_cast<int64_t>(rng() % 4);
    case 2: return 2147483648LL - static_cast<int64_t>(rng() % 4);
    case 3: return int64_t{1} << (rng() % 32);  // powers of two: a narrower gap below
    case 4: return (int64_t{1} << (rng() % 32)) - 1;
    default: return static_cast<int64_t>(rng() % 2147483648u);
  }
}

TEST(NumberReader, ExactAtMidpointsBetweenDoublesNearIntegers) {
  std::mt19937_64 rng(42);
  for (int iter = 0; iter < 20000; ++iter) {
    const int64_t n = pick(rng);
    double v = static_cast<double>(n);
    for (int steps = static_cast<int>(rng() % 3); steps > 0; --steps) v = std::nextafter(v, 0.0);
    if (v == 0) continue;
    std::string mid = midpointBelow(v);
    switch (rng() % 3) {
      case 0: break;                                                                     // the exact tie
      case 1: mid += std::string(bcx::testing::randomBelow(rng, 30), '0') + "1"; break;  // a hair above
      default: {  // a hair below: lower the last digit
        std::size_t last = mid.find_last_not_of('0');
        if (mid[last] != '.' && mid[last] != '0') {
          --mid[last];
          mid += std::string(bcx::testing::randomBelow(rng, 30), '9');
        }
      }
    }
    if (rng() % 2) mid.insert(0, "-");
    expectMatches(mid);
    expectMatches(withExponent(mid, static_cast<int>(rng() % 40) - 10, rng));
  }
}

TEST(NumberReader, ExactNearIntegersAndBounds) {
  std::mt19937_64 rng(4242);
  for (int iter = 0; iter < 30000; ++iter) {
    const int64_t n = pick(rng);
    std::string text;
    if (rng() % 2) {
      // just below n: n-1 followed by a run of nines and random digits
      text = std::to_string(n - 1) + "." + std::string(bcx::testing::randomBelow(rng, 25), '9');
      for (int k = static_cast<int>(rng() % 20); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
    } else {
      // n itself with a random long fraction
      text = std::to_string(n) + ".";
      for (int k = static_cast<int>(rng() % 60); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
    }
    if (text.back() == '.') text += "0";
    if (text[0] != '-' && rng() % 2) text.insert(0, rng() % 2 ? "-" : "+");
    expectMatches(text);
    expectMatches(withExponent(text, static_cast<int>(rng() % 60) - 20, rng));
  }
}

TEST(NumberReader, ExactOnRandomLongTexts) {
  std::mt19937_64 rng(99);
  for (int iter = 0; iter < 20000; ++iter) {
    std::string text = rng() % 2 ? "-" : "";
    for (int k = 1 + static_cast<int>(rng() % 12); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
    text += ".";
    for (int k = 1 + static_cast<int>(rng() % 1000); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
    expectMatches(text);
    expectMatches(withExponent(text, static_cast<int>(rng() % 30) - 15, rng));
  }
}

TEST(NumberReader, ExactDecimalOfDoublesReadsBack) {
  // Every double's own exact expansion, however long, reads as its truncation.
  std::mt19937_64 rng(5);
  for (int iter = 0; iter < 5000; ++iter) {
    double v = std::ldexp(static_cast<double>(rng() % (uint64_t{1} << 53)), -static_cast<int>(rng() % 80));
    if (rng() % 2) v = -v;
    const std::string text = exactDecimal(v);
    ASSERT_EQ(bcxGetLongFromString(text.c_str()), bcxGetLongFromDouble(v)) << text;
  }
}

// Texts whose reading a locale with a decimal comma, or a rounding mode other
// than to-nearest, would change if the reader used either.
const char* const kModeSensitive[] = {"12.75",  "4.9999999999999999",  "-2147483647.9999999",
                                      "2.5E+1", "0.99999999999999999", "1,5"};
const int32_t kModeSensitiveValues[] = {12, 5, -2147483647 - 1, 25, 1, 1};

TEST(NumberReader, IgnoresTheFloatingPointRoundingMode) {
  const int mode = std::fegetround();
  for (int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST}) {
    ASSERT_EQ(std::fesetround(rounding), 0);
    for (std::size_t i = 0; i < std::size(kModeSensitive); ++i)
      EXPECT_EQ(bcxGetLongFromString(kModeSensitive[i]), kModeSensitiveValues[i])
          << kModeSensitive[i] << " " << rounding;
  }
  std::fesetround(mode);
}

TEST(NumberReader, IgnoresTheLocalesDecimalComma) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      comma = name;
      break;
    }
  }
  if (comma == nullptr) {
    std::setlocale(LC_NUMERIC, saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  for (std::size_t i = 0; i < std::size(kModeSensitive); ++i)
    EXPECT_EQ(bcxGetLongFromString(kModeSensitive[i]), kModeSensitiveValues[i]) << kModeSensitive[i] << " in " << comma;
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
