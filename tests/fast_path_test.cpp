// The number reader's direct paths against its plain reader, and the
// check-digit calculators' one-pass sums against each symbology's rule
// written out on its own terms, on random texts of any bytes. Random data from fixed seeds, so a failure repeats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "check/check_digits.h"
#include "digits/number_reader.h"
#include "support/check_rules.h"
#include "support/exact_number.h"
#include "support/plain_reader.h"
#include "support/random_size.h"

namespace {

// The text copied to a place in an aligned block that moves on by one from
// call to call, so that each form meets every place, with digits and the
// grammar's other characters after its NUL, which must not count.
const char* placed(const std::string& text) {
  static std::vector<char> storage;
  static std::size_t next = 0;
  storage.assign(text.size() + 64, '9');
  const std::size_t aligned = (16 - reinterpret_cast<std::uintptr_t>(storage.data()) % 16) % 16;
  char* p = storage.data() + aligned + next++ % 16;
  std::memcpy(p, text.c_str(), text.size() + 1);
  std::memcpy(p + text.size() + 1, "5e9.5+1", 7);
  return p;
}

// Both entries of the reader and the export against the plain reader, on the text
// and on every bounded prefix of it (a view that ends inside a number).
void expectReaderAgrees(const std::string& text) {
  const int32_t plain = bcx::digits::readLongPlain(text);
  ASSERT_EQ(bcx::digits::readLong(text), plain) << '"' << text << '"';
  ASSERT_EQ(bcx::digits::readLongText(text.c_str()), plain) << '"' << text << '"';
  ASSERT_EQ(bcx::digits::readLongText(placed(text)), plain) << '"' << text << "\" placed";
  if (!text.empty()) {
    ASSERT_EQ(bcxGetLongFromString(text.c_str()), plain) << '"' << text << '"';
  }
  for (std::size_t n = 0; n < text.size(); ++n) {
    const std::string_view prefix(text.data(), n);
    ASSERT_EQ(bcx::digits::readLong(prefix), bcx::digits::readLongPlain(prefix)) << '"' << prefix << '"';
  }
}

std::string digitsOf(std::mt19937_64& rng, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// Numbers on both sides of every limit of the one-pass reading: up to 21
// integer and 21 fraction digits (it gathers 19 significant ones), leading
// zeros before and after the point (which it skips), an exponent of 0 to 5
// digits (it reads 3) moving the point up to 24 places either way (it
// divides by at most 10^6), with signs, white space and the four letters.
TEST(NumberReaderFastPath, AgreesAroundTheShortFormLimits) {
  std::mt19937_64 rng(8);
  const char* const letters[] = {"e", "E", "d", "D"};
  for (int iter = 0; iter < 60000; ++iter) {
    std::string text;
    if (rng() % 4 == 0) text += rng() % 2 ? " " : "\t\n";
    if (rng() % 3 == 0) text += rng() % 2 ? "-" : "+";
    if (rng() % 4 == 0) text += std::string(bcx::testing::randomBelow(rng, 25), '0');
    text += digitsOf(rng, bcx::testing::randomBelow(rng, iter % 2 ? 12 : 22));
    if (rng() % 2) {
      text += ".";
      if (rng() % 4 == 0) text += std::string(bcx::testing::randomBelow(rng, 10), '0');
      text += digitsOf(rng, bcx::testing::randomBelow(rng, iter % 2 ? 9 : 22));
    }
    if (rng() % 2) {
      text += letters[rng() % 4];
      if (rng() % 2) text += rng() % 2 ? "-" : "+";
      const int exponent = static_cast<int>(rng() % 25);
      std::string e = std::to_string(exponent);
      const std::size_t width = bcx::testing::randomBelow(rng, 6);
      if (e.size() < width) e.insert(0, width - e.size(), '0');
      text += e;
    }
    if (rng() % 3 == 0) text += "x9.";
    expectReaderAgrees(text);
  }
}

// The values at the 32-bit bounds, where the direct reading clamps, and
// just past its limits, where only the plain reader rounds right.
TEST(NumberReaderFastPath, AgreesAtTheBounds) {
  const char* const texts[] = {"999999999", "-999999999", "2147483647", "2147483648", "-2147483648", "-2147483649",
                               "214748364.7e1", "214748364.8e1", "-214748364.8e1", "21474836.47e2", "2147483.648e3",
                               "2e9", "3e9", "-3e9", "1e10", "9e999", "0.000001e6", "1.5e-6", "123456.789e-3", "0e999",
                               "-0.0", "1e", "1e+", "1ex", ".e5", "+.", "9.999999e-1", "999999999.9", "0000000001",
                               "1.0000009",
                               // fractions of 7 and more places close to 1 round up near 2^30
                               "999999999.99999999", "-999999999.99999999", "999999999.9999999", "536870911.99999999",
                               "99999999999999999e-8", "999999999999999e-6",
                               // 19 and 20 significant digits, where a 64-bit gathering would wrap
                               "9999999999999999999", "18446744073709551615", "18446744073709551616",
                               "-18446744073709551616e-6", "1844674407370955161.6e1", "0.18446744073709551616e20",
                               "000000000000000000000000018446744073709551616", "1e999", "1e-999", "5e0009"};
  for (const char* text : texts) expectReaderAgrees(text);
}

// Every integer length from 1 to 26 digits (the reader takes up to 9 one at
// a time, then up to 16 in a block, and gathers 19 exactly), each with the
// prefixes and endings that lead it elsewhere, and at the values where the
// 32-bit bounds and the 19-digit gathering change.
TEST(NumberReaderFastPath, AgreesOnIntegersOfEveryLength) {
  std::vector<std::string> bodies;
  for (std::size_t n = 1; n <= 26; ++n) {
    bodies.push_back(std::string(n, '9'));
    bodies.push_back("1" + std::string(n - 1, '0'));
    bodies.push_back(std::string("31415926535897932384626433").substr(0, n));
  }
  for (const char* edge :
       {"2147483647", "2147483648", "4294967295", "4294967296", "9223372036854775807", "9223372036854775808",
        "18446744073709551615", "18446744073709551616", "9999999999999999999"})
    bodies.push_back(edge);
  const char* const prefixes[] = {"", "-", "+", " ", "\t-", "0", "-00000000000000000"};
  const char* const endings[] = {"", ".", ".5", ".99999999999", "e0", "e-1", "D+2", "e", "x", ",5", "\x80", "0"};
  for (const std::string& body : bodies)
    for (const char* prefix : prefixes)
      for (const char* ending : endings) expectReaderAgrees(prefix + body + ending);
}

// Up to 8 integer digits ended by a point with up to 2 fraction digits or
// by an exponent of one digit, which the reader answers right after those
// digits, and the endings one step past those forms, which it does not.
TEST(NumberReaderFastPath, AgreesOnTheShortEndings) {
  const char* const bodies[] = {"", "0", "00", "7", "42", "255", "1000", "2147", "99999999", "21474836", "123456789"};
  const char* const prefixes[] = {"", "-", "+", " ", "0"};
  const char* const endings[] = {".",  ".5", ".25", ".99", ".125", ".5x", "..5", ".e1", ".5e1", "e0",  "e9",   "E5",
                                 "d3", "D1", "e10", "e+1", "e-1",  "e",   "ex",  "e9x", "e9.",  "d.5", ".\x80"};
  for (const char* body : bodies)
    for (const char* prefix : prefixes)
      for (const char* ending : endings) expectReaderAgrees(std::string(prefix) + body + ending);
}

// Texts that start with 1 to 4 digits, the first not 0, then end or go on
// with any kind of character: the reader tells 2 digits from 3 without a
// branch and reads the fourth character at a place it computes, so each
// text is tried at every place of its block, with digits after its NUL.
TEST(NumberReaderFastPath, AgreesOnTextsOfTwoOrThreeDigits) {
  const char* const heads[] = {"1", "7", "13", "65", "99", "255", "100", "999", "1000", "4321"};
  const char* const endings[] = {"",   "0",  "5", "9", ".",    ".5",   "e",    "e2",
                                 "E9", "d1", "x", " ", "\x80", "\xff", "\x01", "-"};
  alignas(16) char block[64];
  for (const char* head : heads)
    for (const char* ending : endings) {
      const std::string text = std::string(head) + ending;
      const int32_t plain = bcx::digits::readLongPlain(text);
      for (std::size_t place = 0; place < 16; ++place) {
        std::memset(block, '7', sizeof block);
        std::memcpy(block + place, text.c_str(), text.size() + 1);
        EXPECT_EQ(bcx::digits::readLongText(block + place), plain) << '"' << text << "\" at " << place;
        EXPECT_EQ(bcxGetLongFromString(block + place), plain) << '"' << text << "\" at " << place;
      }
    }
}

// Any bytes, weighted toward those the grammar knows.
TEST(NumberReaderFastPath, AgreesOnRandomBytes) {
  std::mt19937_64 rng(9);
  const std::string alphabet = " \t\v\r+-.0123456789eEdDx,\x80\xff";
  for (int iter = 0; iter < 40000; ++iter) {
    std::string text;
    for (std::size_t n = rng() % 16; n > 0; --n) {
      text += rng() % 8 == 0 ? static_cast<char>(1 + rng() % 255)
                             : alphabet[bcx::testing::randomBelow(rng, alphabet.size())];
    }
    expectReaderAgrees(text);
  }
}

// Each calculator's rule, written out independently of the library's sums
// and fitting (tests/support/check_rules.h); the 2-digit add-on's number is
// the exact reader's where the target has GMP.
int32_t ruleFor(const std::string& name, const std::string& text) {
  using namespace bcx::testing;
  if (name == "EAN-8") return ean8Rule(text);
  if (name == "EAN-13") return ean13Rule(text);
  if (name == "UPC-A") return upcARule(text);
  if (name == "SSCC") return ssccRule(text);
  if (name == "Std2of5") return std2of5Rule(text);
  if (name == "Postnet") return postnetRule(text);
  if (name == "Supp5") return supp5Rule(text);
  return exactReadLong(text) % 4;  // Supp2
}

struct Calculator {
  const char* name;
  int32_t(BCX_CALL* exported)(const char*) BCX_NOEXCEPT;
};

const Calculator kCalculators[] = {
    {"EAN-8", bcxGetEan8CheckDigit},  {"EAN-13", bcxGetEan13CheckDigit},    {"UPC-A", bcxGetUpcACheckDigit},
    {"SSCC", bcxGetSSCCCheckChar},    {"Std2of5", bcxGetStd2Of5CheckDigit}, {"Postnet", bcxGetPostnetCheckDigit},
    {"Supp5", bcxGetSupp5CheckDigit}, {"Supp2", bcxGetSupp2CheckDigit},
};

// Texts of any bytes but NUL and of every length around the field lengths
// (shorter, padded; longer, cut), digits only and mixed.
TEST(CalculatorFastPath, FollowsEachRuleOnAnyText) {
  std::mt19937_64 rng(10);
  for (int iter = 0; iter < 30000; ++iter) {
    const std::size_t len =
        1 + (iter % 4 == 0 ? bcx::testing::randomBelow(rng, 200) : bcx::testing::randomBelow(rng, 20));
    std::string text(len, '0');
    const bool anyBytes = iter % 2 == 0;
    for (auto& c : text) c = anyBytes ? static_cast<char>(1 + rng() % 255) : static_cast<char>('0' + rng() % 10);
    for (const auto& calc : kCalculators)
      ASSERT_EQ(calc.exported(text.c_str()), ruleFor(calc.name, text)) << calc.name << " \"" << text << '"';
  }
}

// The 2-digit add-on answers two digits alone without the number reader:
// every pair of bytes, alone and before a third byte that may or may not
// end the number, answers as the reader's number does.
TEST(CalculatorFastPath, Supp2PairsAnswerAsTheirNumber) {
  for (int a = 1; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (const char* tail : {"", "0", "7", " ", ".", "e", "\x80"}) {
        std::string text{static_cast<char>(a)};
        if (b != 0) text += static_cast<char>(b) + std::string(tail);
        ASSERT_EQ(bcxGetSupp2CheckDigit(text.c_str()), ruleFor("Supp2", text)) << '"' << text << '"';
      }
    }
  }
}

// The counted forms, for callers that know where a text without NUL ends
// (the bcx batch), on the same texts; the padded ones with the bytes past
// the text readable, and not its own.
struct CountedCalculator {
  const char* name;
  int32_t (*counted)(const char*, bcx::digits::Counted) noexcept;
  int32_t (*padded)(const char*, bcx::digits::Padded) noexcept;
};

using bcx::digits::Counted;
using bcx::digits::Padded;
const CountedCalculator kCountedCalculators[] = {
    {"EAN-8", &bcx::check::ean8<Counted>, &bcx::check::ean8<Padded>},
    {"EAN-13", &bcx::check::ean13<Counted>, &bcx::check::ean13<Padded>},
    {"UPC-A", &bcx::check::upcA<Counted>, &bcx::check::upcA<Padded>},
    {"SSCC", &bcx::check::sscc<Counted>, &bcx::check::sscc<Padded>},
    {"Std2of5", &bcx::check::std2of5<Counted>, &bcx::check::std2of5<Padded>},
    {"Postnet", &bcx::check::postnet<Counted>, &bcx::check::postnet<Padded>},
    {"Supp5", &bcx::check::supp5<Counted>, &bcx::check::supp5<Padded>},
};

TEST(CalculatorFastPath, CountedFormsFollowEachRuleOnAnyText) {
  std::mt19937_64 rng(11);
  for (int iter = 0; iter < 30000; ++iter) {
    const std::size_t len =
        1 + (iter % 4 == 0 ? bcx::testing::randomBelow(rng, 200) : bcx::testing::randomBelow(rng, 40));
    // No NUL after the text either: a counted reading must stop by
    // position. The bytes after it, as far as a padded reading may load,
    // are digits or any bytes, so that counting one of them shows.
    std::string text(len + bcx::digits::kPaddedReach, '7');
    const bool anyBytes = iter % 2 == 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (i < len || iter % 3 == 0)
        text[i] = anyBytes ? static_cast<char>(1 + rng() % 255) : static_cast<char>('0' + rng() % 10);
    const std::string own = text.substr(0, len);
    for (const auto& calc : kCountedCalculators) {
      ASSERT_EQ(calc.counted(text.data(), Counted{text.data() + len}), ruleFor(calc.name, own))
          << calc.name << " \"" << own << '"';
      ASSERT_EQ(calc.padded(text.data(), Padded{text.data() + len}), ruleFor(calc.name, own))
          << calc.name << " (padded) \"" << own << '"';
    }
  }
}

// Sums that wrap around 32 bits: 13 million bytes of value -176 (0x80) make
// every whole-text sum pass -2^31.
TEST(CalculatorFastPath, FollowsEachRuleWhenSumsWrap) {
  std::string text(13000001, '\x80');
  text[5] = '7';
  for (const auto& calc : kCalculators) EXPECT_EQ(calc.exported(text.c_str()), ruleFor(calc.name, text)) << calc.name;
  for (const auto& calc : kCountedCalculators)
    EXPECT_EQ(calc.counted(text.data(), Counted{text.data() + text.size()}), ruleFor(calc.name, text))
        << calc.name << " (counted)";
}

}  // namespace
