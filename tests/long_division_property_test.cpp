// Long division against exact big-number division, and the division's fast
// path against its plain one-character-per-step form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <gmp.h>

#include "bcxlib.h"
#include "digits/chained_division.h"
#include "digits/division_dispatch.h"
#include "digits/long_division.h"
#include "digits/word_division.h"
#include "frame/buffer_sizes.h"
#include "support/random_size.h"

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

// bcxDivStr's quotient and remainder of dividend / d, in a buffer of the
// documented room, against GMP's; and those of the 32-bit word kernel,
// which bcxDivStr is only on 32-bit x86.
void expectSameAsGmp(const std::string& dividend, uint32_t d) {
  const std::string shown = dividend.size() <= 200 ? dividend : "(" + std::to_string(dividend.size()) + " characters)";
  std::string quotient(bcx::bufferRoom("bcxDivStr", 2, dividend.size()), 'Z');
  char remainder[bcx::kUnsignedTextRoom];
  ASSERT_EQ(bcxDivStr(dividend.c_str(), std::to_string(d).c_str(), quotient.data(), remainder), quotient.data());
  mpz_t n, q;
  mpz_inits(n, q, nullptr);
  mpz_set_str(n, dividend.empty() ? "0" : dividend.c_str(), 10);
  const unsigned long r = mpz_tdiv_q_ui(q, n, d);
  char* expect = mpz_get_str(nullptr, 10, q);
  EXPECT_STREQ(quotient.c_str(), expect) << shown << " / " << d;
  EXPECT_EQ(std::to_string(r), remainder) << shown << " / " << d;
  std::string words(dividend.size() + 2, 'Z');
  EXPECT_EQ(bcx::digits::divideDecimalWords(dividend, d, words.data()), r) << shown << " / " << d << ", words";
  EXPECT_STREQ(words.c_str(), expect) << shown << " / " << d << ", words";
  free(expect);
  mpz_clears(n, q, nullptr);
}

TEST(LongDivision, MatchesExactBigNumberDivision) {
  std::mt19937_64 rng(20261222);
  for (int iter = 0; iter < 4000; ++iter) {
    std::size_t len = iter % 10 == 0 ? bcx::testing::randomBelow(rng, 3000) : bcx::testing::randomBelow(rng, 60);
    std::string dividend = randomDigits(rng, len);
    if (iter % 7 == 0) dividend.insert(0, bcx::testing::randomBelow(rng, 5), '0');  // leading zeros change nothing
    expectSameAsGmp(dividend, iter % 50 == 0 ? bcx::digits::kExactDivisorMax : randomExactDivisor(rng));
  }
}

// The divisors at the edges of the fast path's branches: 1 (the largest near
// reciprocal, and no exact one), small ones whose 16-digit block fits one
// 64-bit step (up to kWideBlockDivisorMax), the base-900 conversion's divisor
// and its neighbours, the first that needs two steps, powers of two, the top of
// the exact range and the wrap-around range beyond it (a negative divisor
// text reads as one).
constexpr uint32_t kWide = bcx::digits::kWideBlockDivisorMax;
constexpr uint32_t kExact = bcx::digits::kExactDivisorMax;
const uint32_t kEdgeDivisors[] = {1,          2,      3,          7,           10,          16,
                                  899,        900,    901,        kWide - 1,   kWide,       kWide + 1,
                                  65536,      99991,  1000000,    16777216,    268435456,   300000007,
                                  kExact - 1, kExact, kExact + 1, 2147483648u, 4294967291u, 4294967295u};

using Divide = uint32_t (*)(std::string_view, uint32_t, char*) noexcept;

// Every fast form: the one the processor gets, the one every processor of
// the target has, and the 32-bit word kernel (the first two on 32-bit x86).
const Divide kFastForms[] = {bcx::digits::divideDecimal, bcx::digits::divideDecimalBaseline,
                             bcx::digits::divideDecimalWords};

// The fast forms against the plain loop, into separate buffers and in
// place: the same quotient, remainder and NUL, and every byte after the NUL
// as it was (the separate buffers are compared whole).
void expectSameAsPlain(const std::string& dividend, uint32_t d) {
  const std::size_t len = dividend.size();
  std::string plain(len + 8, '\x5a');
  const uint32_t rp = bcx::digits::divideDecimalPlain(dividend, d, plain.data());
  for (Divide divide : kFastForms) {
    std::string fast(len + 8, '\x5a');
    ASSERT_EQ(divide(dividend, d, fast.data()), rp) << "divisor " << d << " dividend " << dividend;
    ASSERT_EQ(fast, plain) << "divisor " << d << " dividend " << dividend;

    // The dividend's own storage, with the room an empty dividend needs and
    // bytes after its NUL, against the plain loop in place (a quotient
    // character can itself be NUL, so the whole buffers are compared).
    const std::string storage = dividend + std::string(1, '\0') + "tail";
    std::string plainInPlace = storage;
    bcx::digits::divideDecimalPlain({plainInPlace.data(), len}, d, plainInPlace.data());
    std::string inPlace = storage;
    ASSERT_EQ(divide({inPlace.data(), len}, d, inPlace.data()), rp) << "in place, divisor " << d;
    ASSERT_EQ(inPlace, plainInPlace) << "in place, divisor " << d << " dividend " << dividend;
  }
}

// Every length up to past the long-dividend threshold and over several
// 16- and 32-character blocks, for every edge divisor: all block boundaries
// and tails of every length, on both the short and the long path.
TEST(LongDivision, FastPathEqualsPlainPathAtEveryLengthAndEdgeDivisor) {
  std::mt19937_64 rng(16);
  for (std::size_t len = 0; len <= 2 * bcx::digits::kReciprocalFrom + 44; ++len) {
    const std::string dividend = randomDigits(rng, len);
    for (uint32_t d : kEdgeDivisors) expectSameAsPlain(dividend, d);
  }
}

// The 32-character rounds of the wide kernel, which divideDecimal takes on
// processors that have it: every tail after them, and a non-digit at each
// place of a round, which ends the rounds there. Reports a skip elsewhere,
// where the tests above reach the baseline only.
TEST(LongDivision, WideKernelEqualsPlainPath) {
  if (bcx::digits::divisionKernel() != bcx::digits::DivisionKernel::kWide)
    GTEST_SKIP() << "no wide (AVX2) division kernel on this processor or target";
  std::mt19937_64 rng(32);
  for (std::size_t len = bcx::digits::kReciprocalFrom; len <= bcx::digits::kReciprocalFrom + 96; ++len) {
    const std::string dividend = randomDigits(rng, len);
    for (uint32_t d : kEdgeDivisors) expectSameAsPlain(dividend, d);
  }
  const std::string base = randomDigits(rng, bcx::digits::kReciprocalFrom + 64);
  for (std::size_t at = 16; at < base.size(); ++at) {
    std::string dividend = base;
    dividend[at] = static_cast<char>(1 + rng() % 255);
    expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
  }
}

// The largest running remainder, d - 1, entering blocks of nines: the widest
// value a block step forms, where a step sized for a larger divisor, or a
// reciprocal a little off, would overflow or round wrong.
TEST(LongDivision, FastPathEqualsPlainPathAtTheLargestRemainders) {
  for (uint32_t d : kEdgeDivisors) {
    if (d > bcx::digits::kExactDivisorMax) continue;
    // The largest 16-digit number that leaves d - 1, then blocks of nines.
    const uint64_t top = 9999999999999999u;
    const uint64_t first = top - (top % d + 1) % d;
    const std::string head = std::to_string(first);
    for (std::size_t tail : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{15}})
      for (std::size_t blocks :
           std::initializer_list<std::size_t>{1, 2, 3, 8, 9, 2 * bcx::digits::kChainedFrom / 16 + 1})
        expectSameAsPlain(head + std::string(16 * blocks + tail, '9'), d);
  }
}

// Quotients that start late: long runs of leading zeros, and dividends that
// stay below the divisor for a block or more, so whole blocks have quotient 0
// before the first character is written.
TEST(LongDivision, FastPathEqualsPlainPathWhenTheQuotientStartsLate) {
  std::mt19937_64 rng(17);
  for (int iter = 0; iter < 3000; ++iter) {
    const std::size_t zeros = bcx::testing::randomBelow(rng, 80);
    const std::size_t digits = bcx::testing::randomBelow(rng, 200);
    std::string dividend = std::string(zeros, '0') + randomDigits(rng, digits);
    if (iter % 3 == 0 && !dividend.empty()) dividend[bcx::testing::randomBelow(rng, dividend.size())] = '1';
    expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
  }
}

// Short dividends, as the base-900 conversion divides them: every length to
// just past the short path, random and all nines (the largest remainder in
// every block), behind leading zeros that shift the quotient's start; by 1,
// 2, the base 900 and its neighbours, the last divisor taking 16 digits in
// one step and the first taking two, and the top of the exact range. The
// export gives GMP's quotient and remainder, and the core the plain loop's
// bytes, in place and not.
TEST(LongDivision, ShortDividendsEqualExactDivisionAtEveryLength) {
  const uint32_t divisors[] = {1, 2, 899, 900, 901, kWide, kWide + 1, kExact - 1, kExact};
  std::mt19937_64 rng(900);
  for (std::size_t len = 0; len <= bcx::digits::kReciprocalFrom + 2; ++len) {
    for (std::size_t zeros : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{17}}) {
      for (const std::string& digits : {randomDigits(rng, len), std::string(len, '9')}) {
        const std::string dividend = std::string(zeros, '0') + digits;
        for (uint32_t d : divisors) {
          expectSameAsPlain(dividend, d);
          expectSameAsGmp(dividend, d);
        }
      }
    }
  }
}

// The base-900 conversion itself: a group divided in place by "900" until
// the quotient is "0", each remainder collected, against GMP dividing the
// same number again and again. Every quotient is read back as the next
// dividend, so the quotient's first part of each length is read again.
TEST(LongDivision, Base900ConversionEqualsRepeatedExactDivision) {
  std::mt19937_64 rng(45);
  mpz_t n;
  mpz_init(n);
  for (std::size_t len = 1; len <= bcx::digits::kReciprocalFrom + 2; ++len) {
    for (int round = 0; round < 4; ++round) {
      std::string group = randomDigits(rng, len);
      if (round == 3) group[0] = '0';
      mpz_set_str(n, group.c_str(), 10);
      std::string text = group + '\0';
      char remainder[bcx::kUnsignedTextRoom];
      int calls = 0;
      do {
        ASSERT_EQ(bcxDivStr(text.data(), "900", text.data(), remainder), text.data());
        const unsigned long code = mpz_tdiv_q_ui(n, n, 900);
        ASSERT_EQ(std::to_string(code), remainder) << group << ", division " << calls;
        char* expect = mpz_get_str(nullptr, 10, n);
        ASSERT_STREQ(text.c_str(), expect) << group << ", division " << calls;
        free(expect);
        ++calls;
      } while (std::string_view(text.c_str()) != "0");
      ASSERT_EQ(mpz_sgn(n), 0) << group;
    }
  }
  mpz_clear(n);
}

// A non-digit at every position of a dividend long enough for the long path
// and of a short one, and runs of non-digits inside blocks: the block holding
// one falls back to the plain step, and the blocks after it resume.
TEST(LongDivision, FastPathEqualsPlainPathAroundNonDigits) {
  std::mt19937_64 rng(18);
  const char others[] = {' ', '/', ':', 'A', 'Z', '\x01', '\x7f', '\x80', '\xff', '.', '-'};
  for (std::size_t len : {std::size_t{40}, bcx::digits::kReciprocalFrom + 72}) {
    const std::string base = randomDigits(rng, len);
    for (std::size_t at = 0; at < len; ++at) {
      std::string dividend = base;
      dividend[at] = others[rng() % std::size(others)];
      expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
    }
  }
  for (int iter = 0; iter < 3000; ++iter) {
    std::string dividend = randomDigits(rng, bcx::testing::randomBelow(rng, 400));
    for (int runs = static_cast<int>(rng() % 4); runs > 0 && !dividend.empty(); --runs) {
      const std::size_t at = bcx::testing::randomBelow(rng, dividend.size());
      const std::size_t n = std::min<std::size_t>(1 + bcx::testing::randomBelow(rng, 20), dividend.size() - at);
      for (std::size_t i = at; i < at + n; ++i) dividend[i] = static_cast<char>(1 + rng() % 255);
    }
    expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
  }
}

// Long runs divided in chains of chunks: lengths on both sides of one, two
// and three whole chunks after the first block (where the quotient starts,
// so the single chain hands over), quotients that start late (the lag of an
// in-place quotient behind its digits grows with the leading zeros dropped),
// and every edge divisor.
TEST(LongDivision, ChainedChunksEqualPlainPath) {
  constexpr std::size_t chunk = bcx::digits::kChainedFrom;
  std::mt19937_64 rng(4096);
  struct Shape {
    std::size_t zeros, length;
  };
  const Shape shapes[] = {
      {0, chunk - 1},          {0, chunk + 15},         {0, chunk + 16},
      {0, chunk + 17},         {0, 2 * chunk + 16},     {0, 2 * chunk + 47},
      {0, 3 * chunk + 33},     {1, 2 * chunk + 20},     {15, 2 * chunk + 20},
      {16, 2 * chunk + 16},    {17, 2 * chunk + 31},    {100, 3 * chunk},
      {chunk, 2 * chunk + 16}, {chunk + 7, chunk + 40}, {3 * chunk + 5, 2 * chunk + 16},
  };
  for (const Shape& shape : shapes) {
    const std::string dividend = std::string(shape.zeros, '0') + randomDigits(rng, shape.length);
    for (uint32_t d : kEdgeDivisors) expectSameAsPlain(dividend, d);
  }
  // Random lengths and leading zeros around the chunk boundaries.
  for (int iter = 0; iter < 60; ++iter) {
    const std::size_t zeros = iter % 3 == 0 ? bcx::testing::randomBelow(rng, 300) : 0;
    const std::size_t length = static_cast<std::size_t>(1 + iter % 3) * chunk + bcx::testing::randomBelow(rng, 96);
    expectSameAsPlain(std::string(zeros, '0') + randomDigits(rng, length),
                      kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
  }
}

// A non-digit in each segment of a chunk, at its first and last block and
// between, and in a later chunk: the chunk holding it is left whole to the
// single chain, the chunks before it keep theirs.
TEST(LongDivision, ChainedChunksEqualPlainPathAroundNonDigits) {
  constexpr std::size_t chunk = bcx::digits::kChainedFrom;
  std::mt19937_64 rng(4097);
  const std::string base = randomDigits(rng, 3 * chunk + 40);
  const char others[] = {'A', '/', ':', '\x80', '\xff', ' '};
  for (std::size_t at : {std::size_t{16}, std::size_t{17}, chunk / 4 + 3, chunk / 2 - 1, chunk / 2 + 16,
                         3 * chunk / 4 + 5, chunk + 15, chunk + 16, 2 * chunk - 3, 2 * chunk + 100, 3 * chunk + 16}) {
    std::string dividend = base;
    dividend[at] = others[rng() % std::size(others)];
    expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
    expectSameAsPlain(dividend, 900);
  }
}

// The 32-bit word kernel's chains: runs on both sides of the shortest that
// takes them and of one, two and three whole runs after the first block
// (where the quotient starts), the shorter last run that the rest makes,
// late starts; and a non-digit at the first and last place of each of a
// whole run's four segments, and in a later run.
TEST(LongDivision, WordChainsEqualPlainPath) {
  constexpr std::size_t from = bcx::digits::kWordChainsFrom;
  constexpr std::size_t run = bcx::digits::kWordChainedRun;
  std::mt19937_64 rng(2048);
  const std::size_t lengths[] = {
      16 + from - 16, 16 + from,     16 + from + 16,  16 + from + 17,           16 + run - 1,
      16 + run,       16 + run + 16, 16 + run + from, 16 + 2 * run + from - 16, 16 + 3 * run + 40};
  for (std::size_t length : lengths) {
    for (std::size_t zeros : {std::size_t{0}, std::size_t{9}, std::size_t{40}}) {
      const std::string dividend = std::string(zeros, '0') + randomDigits(rng, length);
      for (uint32_t d : kEdgeDivisors) expectSameAsPlain(dividend, d);
    }
  }
  const std::string base = randomDigits(rng, 16 + 2 * run + 100);
  const std::size_t segment = run / 4;
  std::vector<std::size_t> places;
  for (std::size_t j = 0; j < 4; ++j)
    for (std::size_t at : {std::size_t{0}, std::size_t{7}, std::size_t{8}, segment - 8, segment - 1})
      places.push_back(16 + j * segment + at);
  places.push_back(16 + run + 3 * segment + 5);
  const char others[] = {'A', '/', ':', '\x80', '\xff', ' '};
  for (std::size_t at : places) {
    std::string dividend = base;
    dividend[at] = others[rng() % std::size(others)];
    expectSameAsPlain(dividend, 900);
    expectSameAsPlain(dividend, kEdgeDivisors[rng() % std::size(kEdgeDivisors)]);
  }
}

// A quotient buffer that starts before the dividend and overlaps it, by a
// few characters up to more than a chunk: each step still writes at or
// before what it has just read, so the quotient is the one written into a
// buffer of its own.
TEST(LongDivision, QuotientOverlappingTheDividendFromBeforeEqualsPlainPath) {
  constexpr std::size_t chunk = bcx::digits::kChainedFrom;
  std::mt19937_64 rng(4098);
  const std::string dividend = randomDigits(rng, 3 * chunk + 21);
  for (uint32_t d : {uint32_t{7}, uint32_t{900}, kWide + 1, kExact}) {
    std::string plain(dividend.size() + 2, '\x5a');
    const uint32_t rp = bcx::digits::divideDecimalPlain(dividend, d, plain.data());
    const std::size_t length = std::strlen(plain.c_str());
    for (std::size_t shift :
         {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{100}, chunk + 3}) {
      for (Divide divide : kFastForms) {
        std::string storage = std::string(shift, '#') + dividend + std::string(1, '\0');
        ASSERT_EQ(divide({storage.data() + shift, dividend.size()}, d, storage.data()), rp)
            << "divisor " << d << " shift " << shift;
        ASSERT_EQ(storage.compare(0, length + 1, plain.c_str(), length + 1), 0)
            << "divisor " << d << " shift " << shift;
      }
    }
  }
}

// Long dividends against GMP: lengths around the chunk sizes, leading
// zeros, divisors from 2 to the top of the exact range.
TEST(LongDivision, LongRunsMatchExactBigNumberDivision) {
  constexpr std::size_t chunk = bcx::digits::kChainedFrom;
  std::mt19937_64 rng(4099);
  for (int iter = 0; iter < 80; ++iter) {
    const std::size_t zeros = iter % 4 == 0 ? bcx::testing::randomBelow(rng, 40) : 0;
    const std::string dividend =
        std::string(zeros, '0') +
        randomDigits(rng, static_cast<std::size_t>(1 + iter % 5) * chunk + bcx::testing::randomBelow(rng, 64));
    const uint32_t d = iter % 8 == 0 ? kExact : randomExactDivisor(rng);
    expectSameAsGmp(dividend, d);
  }
}

#if defined(__linux__)
// The dividend's NUL as the last byte before an inaccessible page: a read
// past it faults. Lengths on both sides of every block size and of the
// chains' runs; the fast forms are given the dividend without its NUL, so
// that a read of even the NUL faults.
TEST(LongDivision, ReadsNothingPastTheDividend) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t pages = 4;  // room for three chunks of the word kernel's chains
  void* map = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* const base = static_cast<char*>(map);
  char* const guard = base + pages * page;
  ASSERT_EQ(mprotect(guard, page, PROT_NONE), 0);
  std::mt19937_64 rng(19);
  std::vector<char> quotient(pages * page + 1);
  std::vector<std::size_t> lengths;
  for (std::size_t len = 0; len < 700; ++len) lengths.push_back(len);
  lengths.insert(lengths.end(), {2047, 2048, 2049, 4100, 6143, 6160, 8190});
  for (std::size_t len : lengths) {
    const std::string digits = randomDigits(rng, len);
    char* const dividend = guard - len - 1;
    std::memcpy(dividend, digits.c_str(), len + 1);
    char remainder[bcx::kUnsignedTextRoom];
    ASSERT_EQ(bcxDivStr(dividend, "900", quotient.data(), remainder), quotient.data());
    std::string plain(len + 2, '\0');
    bcx::digits::divideDecimalPlain(digits, 900, plain.data());
    ASSERT_STREQ(quotient.data(), plain.c_str());
    // The digits alone against the page, for the core's forms.
    std::memcpy(guard - len, digits.data(), len);
    for (Divide divide : kFastForms) {
      divide({guard - len, len}, 900, quotient.data());
      ASSERT_STREQ(quotient.data(), plain.c_str()) << len << " digits";
    }
    std::memcpy(dividend, digits.c_str(), len + 1);
    // In place, as the base-900 conversion divides (an empty dividend would
    // need room for "0" and its NUL).
    if (len > 0) {
      ASSERT_EQ(bcxDivStr(dividend, "7", dividend, nullptr), dividend);
    }
  }
  munmap(map, (pages + 1) * page);
}
#endif

// Any bytes, any divisor (the wrap-around range included), in place or not:
// the fast path writes exactly what the plain path writes, and nothing more.
TEST(LongDivision, FastPathEqualsPlainPathOnEveryInput) {
  std::mt19937_64 rng(7);
  for (int iter = 0; iter < 20000; ++iter) {
    std::size_t len = iter % 20 == 0 ? bcx::testing::randomBelow(rng, 5000) : bcx::testing::randomBelow(rng, 80);
    std::string dividend(len, '0');
    const int mode = iter % 4;  // digits only, digits with a few others, any bytes, long runs of 9s and 0s
    for (auto& c : dividend) {
      if (mode == 0 || (mode == 1 && rng() % 16 != 0)) c = static_cast<char>('0' + rng() % 10);
      else if (mode == 3) c = rng() % 2 ? '9' : '0';
      else c = static_cast<char>(1 + rng() % 255);
    }
    uint32_t d;
    switch (iter % 5) {
      case 0: d = static_cast<uint32_t>(rng()); break;  // anywhere, wrap-around included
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
    std::string baseline(len + 2, '\x5a');
    ASSERT_EQ(bcx::digits::divideDecimalBaseline(dividend, d, baseline.data()), rp);
    ASSERT_EQ(baseline, plain);
    std::string words(len + 2, '\x5a');
    ASSERT_EQ(bcx::digits::divideDecimalWords(dividend, d, words.data()), rp) << "divisor " << d << " length " << len;
    ASSERT_EQ(words, plain) << "divisor " << d << " length " << len;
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
