// The library's text length, byte search and substring search, in each form
// the targets build (words of 8, SSE2), against the C library's strlen,
// strchr and strstr: texts starting at every place of an aligned block and
// of every length across a few blocks, and searches whose hits and near
// misses fall at every place.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "support/random_size.h"
#include "common/text_scan.h"

namespace {

struct Form {
  const char* name;
  const char* (*end)(const char*) noexcept;
  const char* (*byte)(const char*, char) noexcept;
  const char* (*text)(const char*, const char*) noexcept;
};

template <class Lanes>
constexpr Form form(const char* name) {
  return {name, bcx::scan::findEnd<Lanes>, bcx::scan::findByteOrEnd<Lanes>, bcx::scan::findText<Lanes>};
}

const Form kForms[] = {
    form<bcx::blocks::WordLanes>("words"),
#if defined(BCX_HAVE_SSE2)
    form<bcx::blocks::Sse2Lanes>("sse2"),
#endif
};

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
    for (const Form& f : kForms)
      ASSERT_EQ(f.text(p, needle.c_str()), std::strstr(p, needle.c_str()))
          << f.name << " \"" << text << "\" \"" << needle << "\" at " << at;
  }
}

}  // namespace
