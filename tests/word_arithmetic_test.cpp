// The division's word-level helpers on every target: the portable high
// multiply against 128-bit multiplication where the compiler has it, and the
// little-endian loads and stores whatever the machine's byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "common/byte_order.h"
#include "digits/high_multiply.h"

namespace {

using bcx::digits::mulHigh;
using bcx::digits::mulHighPortable;

// Products whose low-half sums carry into the high half, and those that
// just fail to: all-ones halves, a single bit on either side of a half, and
// the reciprocals the division uses (up to 2^63).
struct HighRow {
  uint64_t a, b, high;
};
const HighRow kHighRows[] = {
    {0, 0, 0},
    {1, 1, 0},
    {UINT64_MAX, UINT64_MAX, UINT64_MAX - 1},
    {UINT64_MAX, 1, 0},
    {UINT64_MAX, 2, 1},
    {uint64_t{1} << 32, uint64_t{1} << 32, 1},
    {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    {0x1FFFFFFFFu, 0x1FFFFFFFFu, 3},  // (2^33 - 1)^2 = 2^66 - 2^34 + 1
    {0xFFFFFFFF00000001u, 0xFFFFFFFF00000001u, 0xFFFFFFFE00000002u},
    {uint64_t{1} << 63, uint64_t{1} << 63, uint64_t{1} << 62},
    {0x8000000000000001u, 0xFFFFFFFFFFFFFFFFu, 0x8000000000000000u},
    {0xFFFFFFFFu, 0x100000001u, 0},   // 2^64 - 1: one short of a carry
    {0x100000001u, 0x100000000u, 1},  // 2^64 + 2^32
    {0x123456789ABCDEF0u, 0x0FEDCBA987654321u, 0x0121FA00AD77D742u},
};

TEST(HighMultiply, PortableFormKnownProducts) {
  for (const auto& row : kHighRows) {
    EXPECT_EQ(mulHighPortable(row.a, row.b), row.high) << row.a << " x " << row.b;
    EXPECT_EQ(mulHigh(row.a, row.b), row.high) << row.a << " x " << row.b;
  }
}

#if defined(__SIZEOF_INT128__)
// Random operands, dense in the patterns where a carry is lost: halves all
// ones or all zeros.
TEST(HighMultiply, PortableFormEqualsTheWideProduct) {
  __extension__ typedef unsigned __int128 Uint128;
  std::mt19937_64 rng(64);
  const uint64_t halves[] = {0, 1, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu};
  auto operand = [&] {
    switch (rng() % 3) {
      case 0: return rng();
      case 1: return (halves[rng() % 5] << 32) | halves[rng() % 5];
      default: return rng() >> (rng() % 64);
    }
  };
  for (int iter = 0; iter < 200000; ++iter) {
    const uint64_t a = operand(), b = operand();
    const auto want = static_cast<uint64_t>((static_cast<Uint128>(a) * b) >> 64);
    ASSERT_EQ(mulHighPortable(a, b), want) << a << " x " << b;
  }
}
#else
TEST(HighMultiply, PortableFormEqualsTheWideProduct) {
  GTEST_SKIP() << "no 128-bit integer type on this target: the known products above are the reference";
}
#endif

// The first character is always the lowest byte, both ways.
TEST(ByteOrder, FirstCharacterIsTheLowestByte) {
  const char text[] = "\x01\x02\x03\x04\x05\x06\x07\x88";
  EXPECT_EQ(bcx::loadLittle64(text), 0x8807060504030201u);
  EXPECT_EQ(bcx::loadLittle64("01234567"), 0x3736353433323130u);

  std::string out(10, '-');
  bcx::storeLittle64(0x3837363534333231u, out.data() + 1);
  EXPECT_EQ(out, "-12345678-");
  bcx::storeLittle64(bcx::loadLittle64(text), out.data() + 2);
  EXPECT_EQ(out, std::string("-1") + std::string(text, 8));
}

}  // namespace
