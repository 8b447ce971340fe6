// The mod-11 check characters on published codes, on every single-digit
// change of them, and on the texts the rule refuses.
#include "bcx/mod11.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using bcx::mod11::checkCharacter;
using bcx::mod11::isbn10CheckCharacter;
using bcx::mod11::issnCheckCharacter;
using bcx::mod11::isValid;
using bcx::mod11::isValidIsbn10;
using bcx::mod11::isValidIssn;

// Codes printed on books and serials, their check characters among them.
struct Published {
  std::string_view code;
  bool isbn;  // ISBN-10, else ISSN
};
constexpr Published kPublished[] = {
    {"0306406152", true},  // 1: the common worked example
    {"0198526636", true},  // 2
    {"0345391802", true},  // 3
    {"080442957X", true},  // 4: check X
    {"043942089X", true},  // 5: check X
    {"0140449132", true},  // 6
    {"0262033844", true},  // 7
    {"0471958697", true},  // 8
    {"0201633612", true},  // 9
    {"03785955", false},   // 10
    {"03178471", false},   // 11
    {"20493630", false},   // 12: check 0
    {"1050124X", false},   // 13: check X
    {"00280836", false},   // 14
    {"00368075", false},   // 15
    {"2434561X", false},   // 16: check X
    {"0002936X", false},   // 17: check X, leading zeros
    {"15334406", false},   // 18
};

TEST(Mod11, PublishedCodesHaveTheirCheckCharacter) {
  for (const auto& p : kPublished) {
    SCOPED_TRACE(p.code);
    const auto data = p.code.substr(0, p.code.size() - 1);
    EXPECT_EQ(checkCharacter(data), p.code.back());
    EXPECT_EQ(p.isbn ? isbn10CheckCharacter(data) : issnCheckCharacter(data), p.code.back());
    EXPECT_TRUE(isValid(p.code));
    EXPECT_EQ(isValidIsbn10(p.code), p.isbn);
    EXPECT_EQ(isValidIssn(p.code), !p.isbn);
  }
}

// Weights 2..10 are all prime to 11, so every change of one digit, and
// every swap of two different neighbours, changes the check value.
TEST(Mod11, EveryChangedDigitOrSwapIsCaught) {
  for (const auto& p : kPublished) {
    const std::string code(p.code);
    for (std::size_t i = 0; i + 1 < code.size(); ++i) {
      for (char d = '0'; d <= '9'; ++d) {
        if (d == code[i]) continue;
        std::string changed = code;
        changed[i] = d;
        EXPECT_FALSE(isValid(changed)) << changed;
      }
      if (i + 2 < code.size() && code[i] != code[i + 1]) {
        std::string swapped = code;
        std::swap(swapped[i], swapped[i + 1]);
        EXPECT_FALSE(isValid(swapped)) << swapped;
      }
    }
  }
}

TEST(Mod11, LowerCaseXIsAcceptedAsTheCheck) {
  EXPECT_TRUE(isValidIsbn10("080442957x"));
  EXPECT_TRUE(isValidIssn("1050124x"));
  EXPECT_FALSE(isValidIssn("0378595x"));
}

// Texts the rule refuses: '\0' from the calculators, false from the checks.
struct Refused {
  std::string_view text;
  const char* why;
};
constexpr Refused kRefused[] = {
    {"", "empty"},
    {"030640615X0", "longer than nine data digits"},
    {"03064O615", "letter O among the digits"},
    {"0306 0615", "space"},
    {"03064061/", "the byte before '0'"},
    {"03064061:", "the byte after '9'"},
    {"X30640615", "X among the data"},
    {std::string_view("0306\0"
                      "0615",
                      9),
     "NUL inside"},
    {"\xb0"
     "30640615",
     "byte beyond ASCII"},
};

TEST(Mod11, NonDigitsAndWrongLengthsAreRefused) {
  for (const auto& r : kRefused) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(checkCharacter(r.text), '\0');
    EXPECT_EQ(isbn10CheckCharacter(r.text), '\0');
    EXPECT_EQ(issnCheckCharacter(r.text), '\0');
  }
  // The length-bound forms refuse the other's length.
  EXPECT_EQ(isbn10CheckCharacter("0378595"), '\0');
  EXPECT_EQ(issnCheckCharacter("030640615"), '\0');
  EXPECT_FALSE(isValidIsbn10("03785955"));
  EXPECT_FALSE(isValidIssn("0306406152"));
  // A code must hold data and a check.
  EXPECT_FALSE(isValid(""));
  EXPECT_FALSE(isValid("0"));
  EXPECT_FALSE(isValid("X"));
  // X is a check character only, never a data digit.
  EXPECT_FALSE(isValid("X0"));
  EXPECT_FALSE(isValid("03064061X2"));
}

// One or nine digits: the weights start from the length, whatever it is.
TEST(Mod11, ShortDataFollowsTheSameRule) {
  struct Row {
    std::string_view data;
    char check;
  };
  const Row rows[] = {
      {"0", '0'},          // 1: weight 2, sum 0
      {"1", '9'},          // 2: 2 -> 11 - 2
      {"5", '1'},          // 3: 10 -> 1
      {"6", 'X'},          // 4: 12 = 11 + 1 -> 10
      {"999999999", '9'},  // 5: 9 * (10 + ... + 2) = 486 = 11 * 44 + 2 -> 9
  };
  for (const auto& r : rows) EXPECT_EQ(checkCharacter(r.data), r.check) << r.data;
}

}  // namespace
