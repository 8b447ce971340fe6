// The runs of digits and of '0's at a place in a text, in each form the
// targets build (words of 8, one SSE2 register), against counting one by
// one, at every place in an aligned block and for both kinds of text; and
// the reader on texts that end at the end of readable memory.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "digits/digit_run.h"
#include "digits/number_reader.h"
#include "support/plain_reader.h"
#include "support/random_size.h"

namespace {

using bcx::digits::Bounded;
using bcx::digits::DigitRun;
using bcx::digits::Terminated;

struct Form {
  const char* name;
  DigitRun (*run)(const char*, Terminated) noexcept;
  DigitRun (*runBounded)(const char*, Bounded) noexcept;
  std::size_t (*digits)(const char*, Terminated, std::size_t) noexcept;
  std::size_t (*zeros)(const char*, Terminated, std::size_t) noexcept;
  std::size_t (*zerosBounded)(const char*, Bounded, std::size_t) noexcept;
};

template <class Lanes>
constexpr Form form(const char* name) {
  return {name,
          bcx::digits::digitRun<Lanes, Terminated>,
          bcx::digits::digitRun<Lanes, Bounded>,
          bcx::digits::runLength<bcx::digits::DigitBytes, Lanes, Terminated>,
          bcx::digits::runLength<bcx::digits::ZeroChars, Lanes, Terminated>,
          bcx::digits::runLength<bcx::digits::ZeroChars, Lanes, Bounded>};
}

const Form kForms[] = {
    form<bcx::blocks::WordLanes>("words"),
#if defined(BCX_HAVE_SSE2)
    form<bcx::blocks::Sse2Lanes>("sse2"),
#endif
};

// The digits at the start of the n bytes at p (at most 16), one at a time.
DigitRun countedRun(const char* p, std::size_t n) {
  DigitRun r{0, 0};
  while (r.count < n && r.count < 16 && p[r.count] >= '0' && p[r.count] <= '9')
    r.value = r.value * 10 + static_cast<uint64_t>(p[r.count++] - '0');
  return r;
}

std::size_t countedZeros(const char* p, std::size_t n) {
  std::size_t z = 0;
  while (z < n && p[z] == '0') ++z;
  return z;
}

// The 16 bytes of block placed at every place of an aligned block, in a
// buffer whose bytes after them are 'x' and then a NUL (so that a text
// kind that goes on past them stops there): each form's runs as counted,
// as a NUL-terminated text and as bounded texts ending at each of ends.
void expectRunsAgree(const char (&block)[16], std::initializer_list<std::size_t> ends) {
  alignas(16) char buffer[64];
  for (std::size_t at = 0; at < 16; ++at) {
    std::memset(buffer, '5', sizeof buffer);
    std::memcpy(buffer + at, block, 16);
    buffer[at + 16] = 'x';
    buffer[at + 17] = '\0';
    const char* p = buffer + at;
    const std::string shown = '"' + std::string(block, 16) + "\" at " + std::to_string(at);
    const DigitRun want = countedRun(p, 16);
    const std::size_t zeros = countedZeros(p, 16);
    for (const Form& f : kForms) {
      const DigitRun got = f.run(p, Terminated{});
      ASSERT_EQ(got.count, want.count) << f.name << ' ' << shown;
      ASSERT_EQ(got.value, want.value) << f.name << ' ' << shown;
      ASSERT_EQ(f.digits(p, Terminated{}, 16), want.count) << f.name << ' ' << shown;
      ASSERT_EQ(f.zeros(p, Terminated{}, 16), zeros) << f.name << ' ' << shown;
      for (const std::size_t end : ends) {
        if (end > 16) continue;
        const DigitRun cut = countedRun(p, end);
        const DigitRun gotCut = f.runBounded(p, Bounded{p + end});
        ASSERT_EQ(gotCut.count, cut.count) << f.name << ' ' << shown << " end " << end;
        ASSERT_EQ(gotCut.value, cut.value) << f.name << ' ' << shown << " end " << end;
        ASSERT_EQ(f.zerosBounded(p, Bounded{p + end}, 16), countedZeros(p, end))
            << f.name << ' ' << shown << " end " << end;
      }
    }
  }
}

// Every count from 0 to 16, ended by each byte next to the digits (the
// flag arithmetic's edges: '/' and ':', 0x00, 0x7F/0x80, 0xB0/0xB9/0xBA,
// where a test that ignored the top bit would take a digit, 0xFF), with
// digits or other bytes after it that must not count.
TEST(DigitRun, CountsAndReadsTheDigitsAtTheStart) {
  const unsigned char stops[] = {0x00, 0x01, '/', ':', ' ', '.', 'e', 0x7F, 0x80, 0xB0, 0xB9, 0xBA, 0xC6, 0xD0, 0xFF};
  const char* const afters[] = {"9999999999999999", "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
                                "0000000000000000"};
  for (std::size_t k = 0; k <= 16; ++k) {
    for (const unsigned char stop : stops) {
      for (const char* after : afters) {
        for (const char* digits :
             {"9999999999999999", "1000000000000000", "0123456789012345", "0000000000000000", "0000000100000000"}) {
          char block[16];
          std::memcpy(block, after, 16);
          std::memcpy(block, digits, k);
          if (k < 16) block[k] = static_cast<char>(stop);
          expectRunsAgree(block, {0, k == 0 ? 0 : k - 1, k, k + 1, 16});
        }
      }
    }
  }
}

TEST(DigitRun, AgreesOnRandomBlocks) {
  std::mt19937_64 rng(16);
  for (int iter = 0; iter < 20000; ++iter) {
    char block[16];
    const std::size_t k = bcx::testing::randomBelow(rng, 17);
    for (std::size_t i = 0; i < 16; ++i)
      block[i] = i < k || rng() % 3 == 0 ? static_cast<char>('0' + rng() % 10) : static_cast<char>(rng());
    expectRunsAgree(block, {bcx::testing::randomBelow(rng, 17)});
  }
}

// Runs longer than a block, counted without a limit, from every place.
TEST(DigitRun, LongRunsEndWhereTheyEnd) {
  alignas(16) char buffer[128];
  for (const std::size_t n : {15u, 16u, 17u, 31u, 32u, 33u, 63u, 90u}) {
    for (std::size_t at = 0; at < 16; ++at) {
      std::memset(buffer, '0', sizeof buffer);
      buffer[at + n] = '\0';
      for (const Form& f : kForms) {
        ASSERT_EQ(f.digits(buffer + at, Terminated{}, SIZE_MAX), n) << f.name << ' ' << n << " at " << at;
        ASSERT_EQ(f.zeros(buffer + at, Terminated{}, SIZE_MAX), n) << f.name << ' ' << n << " at " << at;
        ASSERT_EQ(f.zeros(buffer + at, Terminated{}, 20), n < 20 ? n : 20) << f.name << ' ' << n << " at " << at;
        ASSERT_EQ(f.zerosBounded(buffer + at, Bounded{buffer + at + n - 3}, SIZE_MAX), n - 3) << f.name << ' ' << n;
      }
    }
  }
}

// Texts laid out so that their NUL is the last readable byte, and a few
// bytes before it: a block read from any of their digits would cross into
// the page after, which is not readable.
class PageEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    base_ = static_cast<char*>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(base_, MAP_FAILED);
    ASSERT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
  }
  void TearDown() override { munmap(base_, 2 * page_); }

  // The text with its NUL `slack` bytes before the end of the readable page.
  const char* place(const std::string& text, std::size_t slack) {
    char* p = base_ + page_ - 1 - slack - text.size();
    std::memset(base_ + page_ - 64, '7', 64);  // digits after the NUL, which must not count
    std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
  }

  std::size_t page_ = 0;
  char* base_ = nullptr;
};

TEST_F(PageEnd, ReaderReadsNoBlockPastTheText) {
  std::vector<std::string> texts;
  for (std::size_t n = 1; n <= 26; ++n) {
    const std::string digits = std::string("98765432109876543210987654").substr(0, n);
    for (const char* prefix : {"", "-", " +", "000"})
      for (const char* suffix : {"", ".5", "e1", "x"}) texts.push_back(prefix + digits + suffix);
  }
  for (const std::string& text : texts) {
    const int32_t want = bcx::digits::readLongPlain(text);
    for (std::size_t slack = 0; slack < 20; ++slack) {
      const char* placed = place(text, slack);
      ASSERT_EQ(bcx::digits::readLongText(placed), want) << '"' << text << "\" " << slack;
      ASSERT_EQ(bcxGetLongFromString(placed), want) << '"' << text << "\" " << slack;
    }
    // A bounded view that ends where the page does, with no NUL after it.
    char* bounded = base_ + page_ - text.size();
    std::memcpy(bounded, text.data(), text.size());
    ASSERT_EQ(bcx::digits::readLong(std::string_view(bounded, text.size())), want) << '"' << text << '"';
  }
}

}  // namespace
