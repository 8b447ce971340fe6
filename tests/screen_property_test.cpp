// The filters on random bytes against the class ranges written out here, into
// a separate buffer and in place; the first-character screen on every byte;
// and the code lists against their single-code function applied to each token
// held in a text of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "support/random_size.h"

namespace {

using Filter = char*(BCX_CALL*)(const char*, char*)BCX_NOEXCEPT;

unsigned codeOf(char c) { return static_cast<unsigned char>(c); }

bool printable(char c) { return codeOf(c) >= 0x20 && codeOf(c) <= 0x7E; }
bool digit(char c) { return codeOf(c) >= 0x30 && codeOf(c) <= 0x39; }
bool letterOrDigit(char c) {
  const unsigned u = codeOf(c);
  return (u >= 0x30 && u <= 0x39) || (u >= 0x41 && u <= 0x5A) || (u >= 0x61 && u <= 0x7A);
}

struct FilterCase {
  const char* name;
  Filter fn;
  bool (*keeps)(char);
};
const FilterCase kFilters[] = {
    {"bcxGetCode128RefinedData", bcxGetCode128RefinedData, printable},
    {"bcxFilterNumbers", bcxFilterNumbers, digit},
    {"bcxFilterAlphaNum", bcxFilterAlphaNum, letterOrDigit},
};

constexpr char kCanary = '\x5a';
constexpr std::size_t kSlack = 8;  // canary bytes past the room a filter may use

// Any bytes but NUL, biased toward each class's bounds and the high bytes.
std::string randomText(std::mt19937_64& rng, std::size_t n) {
  static const char kEdges[] = " ~/09:@AZ[`az{\x7F\x1F\x80\xA0\xB0\xC1\xE1\xFF";
  std::string s(n, 'x');
  for (auto& c : s) c = rng() % 3 == 0 ? kEdges[rng() % (sizeof kEdges - 1)] : static_cast<char>(1 + rng() % 255);
  return s;
}

std::string expectedFilter(const std::string& text, bool (*keeps)(char)) {
  std::string out;
  for (char c : text)
    if (keeps(c)) out += c;
  return out;
}

TEST(Filters, KeepExactlyTheirClassAndWriteNothingPastTheNul) {
  std::mt19937_64 rng(41);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string text = randomText(rng, 1 + rng() % 64);
    for (const auto& f : kFilters) {
      const std::string expect = expectedFilter(text, f.keeps);
      std::vector<char> out(text.size() + 1 + kSlack, kCanary);
      ASSERT_EQ(f.fn(text.c_str(), out.data()), out.data()) << f.name;
      ASSERT_EQ(std::string(out.data()), expect) << f.name;
      for (std::size_t i = expect.size() + 1; i < out.size(); ++i)
        ASSERT_EQ(out[i], kCanary) << f.name << " wrote at " << i;
    }
  }
}

// In place the text ends at the new NUL; the places after it keep the text's
// former characters, and nothing past the old NUL is touched.
TEST(Filters, InPlaceGivesTheSameTextAndLeavesTheRestAlone) {
  std::mt19937_64 rng(42);
  for (int iter = 0; iter < 5000; ++iter) {
    const std::string text = randomText(rng, 1 + rng() % 64);
    for (const auto& f : kFilters) {
      const std::string expect = expectedFilter(text, f.keeps);
      std::vector<char> store(text.begin(), text.end());
      store.push_back('\0');
      store.insert(store.end(), kSlack, kCanary);
      const std::vector<char> before = store;
      ASSERT_EQ(f.fn(store.data(), store.data()), store.data()) << f.name;
      ASSERT_EQ(std::string(store.data()), expect) << f.name;
      for (std::size_t i = expect.size() + 1; i < store.size(); ++i)
        ASSERT_EQ(store[i], before[i]) << f.name << " changed place " << i;
    }
  }
}

TEST(Filters, AbsentOrEmptyInputWritesNothing) {
  char out[4] = {kCanary, kCanary, kCanary, kCanary};
  char empty[4] = {'\0', kCanary, kCanary, kCanary};
  for (const auto& f : kFilters) {
    EXPECT_EQ(f.fn(nullptr, out), nullptr) << f.name;
    EXPECT_EQ(f.fn("", out), nullptr) << f.name;
    EXPECT_EQ(f.fn("abc", nullptr), nullptr) << f.name;
    EXPECT_EQ(f.fn(empty, empty), nullptr) << f.name;
    EXPECT_EQ(std::string(out, 4), std::string(4, kCanary)) << f.name;
    EXPECT_EQ(std::string(empty + 1, 3), std::string(3, kCanary)) << f.name;
  }
}

TEST(InputScreen, FirstCharacterAloneDecides) {
  std::mt19937_64 rng(43);
  for (int first = 1; first < 256; ++first) {
    for (int iter = 0; iter < 20; ++iter) {
      std::string text = static_cast<char>(first) + randomText(rng, rng() % 8);
      ASSERT_EQ(bcxIsInputStringValid(text.c_str()), printable(text[0]) ? 1 : 0) << first;
    }
  }
}

// Random code lists: tokens of every kind, empty ones among them, joined by
// single spaces. The list answers 1 exactly when its single-code function
// answers 1 for one of the tokens, each given as a text of its own, so a
// list reader that read past a token's end would disagree.
TEST(CodeLists, AnswerAsTheirSingleCodeFunctionOnEachToken) {
  static const char* const kTokens[] = {
      "",     "",         "13",   "65",    "48",    "300",  "-4",   "-5",          "x",     "\t",
      "\t\t", "\t\t\t\t", "\n\v", "1000",  "0065",  "1299", "0013", "-0001",       "6.5e1", "31.9",
      "255",  "256",      "127",  "126.5", "13abc", "+",    "1e2",  "99999999999", "\xA0",  "-0.5",
  };
  std::mt19937_64 rng(44);
  for (int iter = 0; iter < 20000; ++iter) {
    std::vector<std::string> tokens(1 + bcx::testing::randomBelow(rng, 6));
    for (auto& t : tokens) {
      if (rng() % 4 == 0) {
        // A random token: any bytes but space and NUL.
        t = randomText(rng, 1 + bcx::testing::randomBelow(rng, 6));
        for (auto& c : t)
          if (c == ' ') c = '\t';
      } else {
        t = kTokens[rng() % (sizeof kTokens / sizeof kTokens[0])];
      }
    }
    std::string list;
    int special = 0;
    int text = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (i > 0) list += ' ';
      list += tokens[i];
      special |= bcxIsSpecialChar(tokens[i].c_str());
      text |= bcxIsTextChar(tokens[i].c_str());
    }
    ASSERT_EQ(bcxContainsSpecialChars(list.c_str()), special) << '"' << list << '"';
    ASSERT_EQ(bcxContainsTextChars(list.c_str()), text) << '"' << list << '"';
  }
}

}  // namespace
