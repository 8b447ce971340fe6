// Texts at the very end of an allocation of their own, starting at each of
// the 16 places of an aligned block, so that they end at every place of a
// block with the allocator's next bytes after them: unaddressable under
// valgrind, another allocation's tag under tagged memory (aarch64 MTE with
// glibc's tagged malloc), a redzone under AddressSanitizer. The case tables
// and the number reader's texts run so, and every result must be the one
// the same call gives on a text with room to spare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bcxlib.h"
#include "cases/expect_rows.h"
#include "support/random_size.h"

namespace {

// Each text in an allocation of exactly shift + its length + 1 bytes, at
// offset shift; each buffer in one of exactly its room.
class AllocationEnd : public bcx::invoke::Placement {
 public:
  explicit AllocationEnd(std::size_t shift) : shift_(shift) {}
  ~AllocationEnd() override { reset(); }

  char* text(std::string_view t) override {
    char* p = allocate(shift_ + t.size() + 1) + shift_;
    std::memcpy(p, t.data(), t.size());
    p[t.size()] = '\0';
    return p;
  }
  char* buffer(std::size_t room) override { return allocate(room == 0 ? 1 : room); }
  void reset() override {
    for (char* p : blocks_) std::free(p);
    blocks_.clear();
  }

 private:
  char* allocate(std::size_t n) {
    auto* p = static_cast<char*>(std::malloc(n));
    if (p == nullptr) std::abort();
    blocks_.push_back(p);
    return p;
  }

  std::size_t shift_;
  std::vector<char*> blocks_;
};

TEST(AllocationEnd, EveryRowGivesItsResultAtEveryPlace) {
  const bcx::invoke::Api api = bcx::invoke::linkedApi();
  for (std::size_t shift = 0; shift < 16; ++shift) {
    SCOPED_TRACE("texts at offset " + std::to_string(shift));
    AllocationEnd place(shift);
    bcx::cases::expectEveryRow(api, place);
  }
}

// What every export that reads a number or measures or searches a text
// answers for one text, as one string.
std::string answers(const char* t) {
  std::string out = std::to_string(bcxGetLongFromString(t)) + ' ' + std::to_string(bcxGetSupp2CheckDigit(t)) + ' ' +
                    std::to_string(bcxIsTextChar(t)) + ' ' + std::to_string(bcxContainsSpecialChars(t)) + ' ' +
                    std::to_string(bcxGetSymPos(t, "5")) + ' ' +
                    std::to_string(bcxIsValidSymbol("0123456789+-.eE", t)) + ' ' + std::to_string(bcxGetSymPos(t, t)) +
                    ' ' + std::to_string(bcxGetNumberOfDigitsAtStart(t));
  std::vector<char> buffer(std::strlen(t) + 40, '\x5a');
  if (bcxFilterNumbers(t, buffer.data()) != nullptr) out += std::string(" ") + buffer.data();
  if (bcxCodewordToBinary(t, buffer.data()) != nullptr) out += std::string(" ") + buffer.data();
  char remainder[16];
  if (bcxDivStr("123456789012345678901234567890", t, buffer.data(), remainder) != nullptr)
    out += std::string(" ") + buffer.data() + ' ' + remainder;
  if (bcxDivStr(t, "7", buffer.data(), remainder) != nullptr) out += std::string(" ") + remainder;
  return out;
}

// Numbers of every length and form around the places where the reader
// changes method (9 digits alone, 16 at once, 19 exact), and random bytes of
// the grammar's alphabet.
std::vector<std::string> readerTexts() {
  std::vector<std::string> texts;
  for (std::size_t n = 1; n <= 40; ++n) {
    const std::string digits = std::string("9876543210987654321098765432109876543210").substr(0, n);
    for (const char* prefix : {"", "-", " +", "000", "0.000"})
      for (const char* suffix : {"", ".5", "e1", "x", ".25e-1"}) texts.push_back(prefix + digits + suffix);
  }
  std::mt19937_64 rng(23);
  const char alphabet[] = "0123456789000000+-.eEdD x";
  for (int i = 0; i < 2000; ++i) {
    std::string t(1 + bcx::testing::randomBelow(rng, 34), '0');
    for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
    texts.push_back(t);
  }
  return texts;
}

TEST(AllocationEnd, ReaderTextsAnswerAsWithRoomToSpare) {
  for (const std::string& text : readerTexts()) {
    std::string roomy = text;
    roomy.reserve(text.size() + 64);
    const std::string want = answers(roomy.c_str());
    for (std::size_t shift = 0; shift < 16; ++shift) {
      AllocationEnd place(shift);
      ASSERT_EQ(answers(place.text(text)), want) << '"' << text << "\" at offset " << shift;
    }
  }
}

// Where tagged memory is asked for (BCX_REQUIRE_TAGGING set, as the aarch64
// suite runs under glibc's tagged malloc with synchronous checks), the runs
// above prove something only if a read past an allocation's last granule
// faults: this fails if it does not.
TEST(TaggedMemory, AReadOneGranulePastASmallAllocationFaults) {
  if (std::getenv("BCX_REQUIRE_TAGGING") == nullptr)
    GTEST_SKIP() << "tagged memory not asked for (BCX_REQUIRE_TAGGING)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* p = static_cast<volatile char*>(std::malloc(8));
        const volatile std::size_t granule = 16;  // not a constant the compiler could warn about
        const char c = p[granule];
        std::printf("read %d one granule past the allocation\n", c);
        std::exit(0);
      },
      "");
}

}  // namespace
