// The library's text length, byte search and substring search, in each form
// the targets build (words of 8, SSE2), against the C library's strlen,
// strchr and strstr: texts starting at every place of an aligned block and
// of every length across a few blocks, and searches whose hits and near
// misses fall at every place. The substring search is also run with its
// hand-over to Two-Way at once, and as Two-Way alone, so that both halves
// and the seam between them meet every text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/text_scan.h"
#include "support/random_size.h"

namespace {

struct Form {
  const char* name;
  const char* (*end)(const char*) noexcept;
  const char* (*byte)(const char*, char) noexcept;
};

template <class Lanes>
constexpr Form form(const char* name) {
  return {name, bcx::scan::findEnd<Lanes>, bcx::scan::findByteOrEnd<Lanes>};
}

const Form kForms[] = {
    form<bcx::blocks::WordLanes>("words"),
#if defined(BCX_HAVE_SSE2)
    form<bcx::blocks::Sse2Lanes>("sse2"),
#endif
};

struct Search {
  const char* name;
  const char* (*find)(const char*, const char*) noexcept;
};

// findText as the library runs it, findText with no compares free (Two-Way
// from the first candidate that compares past its second byte), and
// Two-Way from the start.
const Search kSearches[] = {
    {"words", bcx::scan::findText<bcx::blocks::WordLanes>},
    {"words, Two-Way early", bcx::scan::findText<bcx::blocks::WordLanes, 0>},
    {"words, Two-Way alone", bcx::scan::findTextTwoWay<bcx::blocks::WordLanes>},
#if defined(BCX_HAVE_SSE2)
    {"sse2", bcx::scan::findText<bcx::blocks::Sse2Lanes>},
    {"sse2, Two-Way early", bcx::scan::findText<bcx::blocks::Sse2Lanes, 0>},
    {"sse2, Two-Way alone", bcx::scan::findTextTwoWay<bcx::blocks::Sse2Lanes>},
#endif
};

std::string times(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The byte found by strchr, or the NUL where it finds none.
const char* byteOrEnd(const char* p, char c) {
  const char* hit = std::strchr(p, c);
  return hit == nullptr || c == '\0' ? p + std::strlen(p) : hit;
}

TEST(TextScan, LengthAndByteAtEveryPlace) {
  alignas(16) char buffer[96];
  // Bytes whose top bit or low seven bits a word test could confuse with 0
  // or with the byte searched for.
  const char fillers[] = {'a', ' ', '\x80', '\x01', '\xff', '\x7f'};
  for (std::size_t at = 0; at < 16; ++at) {
    for (std::size_t n = 0; n < 60; ++n) {
      for (const char fill : fillers) {
        std::memset(buffer, 'z', sizeof buffer);  // past the NUL: bytes that must not count
        std::memset(buffer + at, fill, n);
        buffer[at + n] = '\0';
        const char* p = buffer + at;
        for (const Form& f : kForms) {
          ASSERT_EQ(f.end(p), p + n) << f.name << " at " << at << " length " << n;
          ASSERT_EQ(f.byte(p, 'z'), p + n) << f.name << " at " << at << " length " << n;
          for (const std::size_t hitAt : {std::size_t{0}, n / 2, n == 0 ? 0 : n - 1}) {
            if (hitAt >= n) continue;
            buffer[at + hitAt] = 'Q';
            for (const char c : {'Q', fill, 'z'})
              ASSERT_EQ(f.byte(p, c), byteOrEnd(p, c))
                  << f.name << " at " << at << " length " << n << " hit " << hitAt << " byte " << int{c};
            buffer[at + hitAt] = fill;
          }
        }
      }
    }
  }
}

TEST(TextScan, SubstringAsStrstrFindsIt) {
  // Texts over a small alphabet, so that first bytes match often and
  // comparisons fail at every depth, needles cut from the text or near it.
  std::mt19937_64 rng(29);
  alignas(16) char buffer[128];
  for (int iter = 0; iter < 40000; ++iter) {
    const std::size_t at = bcx::testing::randomBelow(rng, 16);
    const std::size_t n = bcx::testing::randomBelow(rng, 70);
    std::string text(n, 'a');
    for (char& c : text) c = "aab"[rng() % 3];
    std::string needle;
    const std::size_t k = bcx::testing::randomBelow(rng, 6);
    if (rng() % 2 == 0 && n > 0) {
      const std::size_t from = bcx::testing::randomBelow(rng, n);
      needle = text.substr(from, k);
      if (rng() % 3 == 0 && !needle.empty()) needle.back() = needle.back() == 'a' ? 'b' : 'a';
    } else {
      for (std::size_t i = 0; i < k; ++i) needle += "ab"[rng() % 2];
    }
    std::memset(buffer, 'a', sizeof buffer);  // past the NUL: a continuation that must not match
    std::memcpy(buffer + at, text.c_str(), n + 1);
    const char* p = buffer + at;
    for (const Search& f : kSearches)
      ASSERT_EQ(f.find(p, needle.c_str()), std::strstr(p, needle.c_str()))
          << f.name << " \"" << text << "\" \"" << needle << "\" at " << at;
  }
}

// Fibonacci words: a, ab, aba, abaab, ...: every prefix nearly periodic,
// the hardest case for the critical factorization.
std::string fibonacci(std::size_t atLeast) {
  std::string a = "a", b = "ab";
  while (b.size() < atLeast) {
    std::string next = b + a;
    a = std::move(b);
    b = std::move(next);
  }
  return b;
}

struct Case {
  std::string text;
  std::string needle;
};

// Texts and needles that make a first-byte search compare a long way at
// many places (one byte repeated, short periods, near-periodic words), with
// the occurrence absent, at the start, inside and at the very end, and the
// ordinary short lookups beside them.
std::vector<Case> substringCases() {
  const std::string a600(600, 'a');
  const std::string a50b = std::string(50, 'a') + 'b';
  const std::string fib = fibonacci(700);
  std::string fibMiss = fib.substr(100, 90);
  fibMiss.back() = fibMiss.back() == 'a' ? 'b' : 'a';
  return {
      {"ABCDEF", "CD"},
      {"ABCDEF", "A"},
      {"ABCDEF", "X"},
      {"ABCDEF", ""},
      {"", ""},
      {"", "A"},
      {"0123456789-", "-"},
      {"ABCABC", "BC"},
      {"abc", "B"},
      {"ABC", "ABCD"},
      {"AAB", "AB"},
      {"ABCDEF", "ABCDEF"},
      {a600, a50b},
      {a600 + 'b', a50b},
      {std::string(300, 'a') + 'b' + a600, a50b},
      {a50b + a600, a50b},
      {a600, 'b' + std::string(50, 'a')},
      {a600, std::string(50, 'a') + 'b' + std::string(50, 'a')},
      {a600 + 'b' + a600, std::string(50, 'a') + 'b' + std::string(50, 'a')},
      {a600, std::string(599, 'a')},
      {a600, a600},
      {a600, a600 + 'a'},
      {a600, std::string(50, 'a') + '\x80'},
      {times("ab", 300), times("ab", 20) + 'b'},
      {times("ab", 300) + 'b', times("ab", 20) + 'b'},
      {times("ab", 300), times("ab", 20) + 'a'},
      {times("abc", 200) + "abd", times("abc", 10) + "abd"},
      {times("aab", 200), times("aab", 15) + "aa"},
      {times("aab", 200), "b" + times("aab", 15)},
      {times("aaba", 150) + "aabb", times("aaba", 12) + "aabb"},
      {times("baa", 200), times("aab", 15) + "b"},
      {times("\xff\x80", 300), times("\xff\x80", 25) + '\xff' + '\xff'},
      {times("\x80\x7f", 300) + "\x80\x80", times("\x80\x7f", 25) + "\x80\x80"},
      {fib, fib.substr(100, 90)},
      {fib, fibMiss},
      {fib, fib.substr(fib.size() - 80)},
      {fib + 'b', fib.substr(fib.size() - 80) + 'b'},
  };
}

TEST(TextScan, SubstringTableAtEveryPlace) {
  alignas(16) char buffer[1280];
  for (const Case& c : substringCases()) {
    const std::size_t n = c.text.size();
    ASSERT_LE(n + 16 + 32, sizeof buffer);
    for (std::size_t at = 0; at < 16; ++at) {
      // Past the NUL: the needle's own bytes, a continuation that must not match.
      for (std::size_t i = 0; i < sizeof buffer; ++i)
        buffer[i] = c.needle.empty() ? 'a' : c.needle[i % c.needle.size()];
      std::memcpy(buffer + at, c.text.c_str(), n + 1);
      const char* p = buffer + at;
      for (const Search& f : kSearches)
        ASSERT_EQ(f.find(p, c.needle.c_str()), std::strstr(p, c.needle.c_str()))
            << f.name << ": text of " << n << " \"" << c.text.substr(0, 40) << "\", needle of " << c.needle.size()
            << " \"" << c.needle.substr(0, 40) << "\", at " << at;
    }
  }
}

// Longer needles over alphabets of one to three letters, each text and
// needle in an allocation of exactly its own size, so that a memory checker
// sees any load of either that leaves the blocks the search may read.
TEST(TextScan, LongerNeedlesAsStrstrFindsThem) {
  std::mt19937_64 rng(2027);
  for (int iter = 0; iter < 6000; ++iter) {
    const std::size_t letters = 1 + bcx::testing::randomBelow(rng, 3);
    const std::size_t n = bcx::testing::randomBelow(rng, 400);
    std::string text(n, 'a');
    for (char& c : text) c = static_cast<char>('a' + bcx::testing::randomBelow(rng, letters));
    std::string needle;
    const std::size_t k = 1 + bcx::testing::randomBelow(rng, 60);
    switch (rng() % 3) {
      case 0:  // cut from the text, perhaps with one byte changed
        if (n > 0) needle = text.substr(bcx::testing::randomBelow(rng, n), k);
        if (rng() % 2 == 0 && !needle.empty())
          needle[bcx::testing::randomBelow(rng, needle.size())] = static_cast<char>('a' + rng() % (letters + 1));
        break;
      case 1: {  // a short period repeated, then a different byte
        std::string unit(1 + bcx::testing::randomBelow(rng, 4), 'a');
        for (char& c : unit) c = static_cast<char>('a' + bcx::testing::randomBelow(rng, letters));
        needle = times(unit, k).substr(0, k);
        needle.back() = static_cast<char>('a' + rng() % (letters + 1));
        break;
      }
      default:
        for (std::size_t i = 0; i < k; ++i) needle += static_cast<char>('a' + bcx::testing::randomBelow(rng, letters));
    }
    const std::size_t at = bcx::testing::randomBelow(rng, 16);
    const auto textRoom = std::make_unique<char[]>(at + n + 1);
    std::memcpy(textRoom.get() + at, text.c_str(), n + 1);
    const auto needleRoom = std::make_unique<char[]>(needle.size() + 1);
    std::memcpy(needleRoom.get(), needle.c_str(), needle.size() + 1);
    const char* p = textRoom.get() + at;
    for (const Search& f : kSearches)
      ASSERT_EQ(f.find(p, needleRoom.get()), std::strstr(p, needleRoom.get()))
          << f.name << " \"" << text << "\" \"" << needle << "\" at " << at;
  }
}

// A text of a MiB of one byte against needles that match it a long way at
// every place: a search that compared afresh at each place would take
// minutes here (CTest's timeout for this suite stops it); in linear time
// it takes milliseconds.
TEST(TextScanWorstCase, LinearOnLongRuns) {
  const std::size_t mib = std::size_t{1} << 20;
  const std::string run(mib, 'a');
  const std::string needle = std::string(100000, 'a') + 'b';
  const std::string hitAtEnd = run + 'b';
  const std::string periodic = times("ab", mib / 2);
  const std::string periodicNeedle = times("ab", 50000) + 'b';
  const std::string around = std::string(50000, 'a') + 'b' + std::string(50000, 'a');
  for (const Search& f : kSearches) {
    EXPECT_EQ(f.find(run.c_str(), needle.c_str()), nullptr) << f.name;
    EXPECT_EQ(f.find(hitAtEnd.c_str(), needle.c_str()), hitAtEnd.c_str() + (mib - 100000)) << f.name;
    EXPECT_EQ(f.find(periodic.c_str(), periodicNeedle.c_str()), nullptr) << f.name;
    EXPECT_EQ(f.find(run.c_str(), around.c_str()), nullptr) << f.name;
  }
}

}  // namespace
