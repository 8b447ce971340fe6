// The reader's blocks of digits: the run of digits at the start of 16
// bytes, its length alone and the run of '0's, in each form the targets
// build (words of 8, one SSE2 register), against counting one by one; and the reader on texts that end
// at the end of readable memory, where it must not read a block.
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
#include "support/general_reader.h"
#include "support/random_size.h"

namespace {

using Run = bcx::digits::DigitRun (*)(const char*) noexcept;

using Count = unsigned (*)(const char*) noexcept;

struct Form {
  const char* name;
  Run run;
  Count digits;
  Count zeros;
};

const Form kForms[] = {
    {"words", bcx::digits::digitRun16Swar, bcx::digits::digitCount16Swar, bcx::digits::zeroCount16Swar},
#if defined(BCX_DIVISION_SSE2)
    {"sse2", bcx::digits::digitRun16Sse2, bcx::digits::digitCount16Sse2, bcx::digits::zeroCount16Sse2},
#endif
    {"chosen", bcx::digits::digitRun16, bcx::digits::digitCount16, bcx::digits::zeroCount16},
};

// The digits at the start of block, one at a time.
bcx::digits::DigitRun countedRun(const char* block) {
  bcx::digits::DigitRun r{0, 0};
  while (r.count < 16 && block[r.count] >= '0' && block[r.count] <= '9')
    r.value = r.value * 10 + static_cast<uint64_t>(block[r.count++] - '0');
  return r;
}

void expectRunsAgree(const char (&block)[16]) {
  const bcx::digits::DigitRun want = countedRun(block);
  std::size_t zeros = 0;
  while (zeros < 16 && block[zeros] == '0') ++zeros;
  for (const Form& f : kForms) {
    const bcx::digits::DigitRun got = f.run(block);
    ASSERT_EQ(got.count, want.count) << f.name << " \"" << std::string(block, 16) << '"';
    ASSERT_EQ(got.value, want.value) << f.name << " \"" << std::string(block, 16) << '"';
    ASSERT_EQ(f.digits(block), want.count) << f.name << " \"" << std::string(block, 16) << '"';
    ASSERT_EQ(f.zeros(block), zeros) << f.name << " \"" << std::string(block, 16) << '"';
  }
}

// Every count from 0 to 16, ended by each byte next to the digits (the
// flag arithmetic's edges: '/' and ':', 0x00, 0x7F/0x80, 0xB9/0xBA where
// the addition carries, 0xFF), with digits or other bytes after it that
// must not count.
TEST(DigitRun, CountsAndReadsTheDigitsAtTheStart) {
  const unsigned char stops[] = {0x00, 0x01, '/', ':', ' ', '.', 'e', 0x7F, 0x80, 0xB9, 0xBA, 0xC6, 0xD0, 0xFF};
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
          expectRunsAgree(block);
        }
      }
    }
  }
}

TEST(DigitRun, AgreesOnRandomBlocks) {
  std::mt19937_64 rng(16);
  for (int iter = 0; iter < 200000; ++iter) {
    char block[16];
    const std::size_t k = bcx::testing::randomBelow(rng, 17);
    for (std::size_t i = 0; i < 16; ++i)
      block[i] = i < k || rng() % 3 == 0 ? static_cast<char>('0' + rng() % 10) : static_cast<char>(rng());
    expectRunsAgree(block);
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
