// The long division's quotient holds bytes, not always a text: a step whose
// quotient is 208 modulo 256 writes the character 48 + 208 = 256, a NUL, so a
// C caller sees the quotient end there while the division goes on writing.
// These rows (found by the division fuzzer) pin every byte written, which the
// shared tables cannot: they read results up to the first NUL.
#include <gtest/gtest.h>

#include <string>

#include "bcxlib.h"

namespace {

struct ByteRow {
  std::string dividend;
  const char* divisor;
  std::string quotient;  // the bytes before the terminating NUL
  const char* remainder;
};

const ByteRow kRows[] = {
    {std::string("1 "), "43", std::string("\0", 1), "10"},  // 10 - 16 wraps: 4294967290 / 43 = 99882960
    {std::string("  "), "43", std::string("\0\0", 2), "0"},
    {std::string(" \x01"), "43", std::string("\0\xFF", 2), "12"},
    {std::string("\x07"
                 "71\xCF\xD5"),
     "3485744",
     std::string("\0"
                 "1522",
                 5),
     "1173671"},
};

constexpr char kCanary = '\x5a';

TEST(DivisionBytes, QuotientsHoldingANulAreWrittenWhole) {
  for (const auto& row : kRows) {
    const std::string what = "row with divisor " + std::string(row.divisor) + ", remainder " + row.remainder;
    // A buffer of the documented room and one canary byte more.
    const std::size_t room = row.dividend.size() + 1;
    std::string q(room + 1, kCanary);
    char r[12];
    ASSERT_EQ(bcxDivStr(row.dividend.c_str(), row.divisor, q.data(), r), q.data()) << what;
    EXPECT_EQ(q.substr(0, row.quotient.size()), row.quotient) << what;
    EXPECT_EQ(q[row.quotient.size()], '\0') << what;
    EXPECT_EQ(q.substr(row.quotient.size() + 1), std::string(room - row.quotient.size(), kCanary)) << what;
    EXPECT_STREQ(r, row.remainder) << what;

    // In place: the same bytes over the dividend's start, its rest kept.
    std::string same = row.dividend + '\0';
    ASSERT_EQ(bcxDivStr(same.c_str(), row.divisor, same.data(), nullptr), same.data()) << what;
    EXPECT_EQ(same.substr(0, row.quotient.size()), row.quotient) << what;
    EXPECT_EQ(same[row.quotient.size()], '\0') << what;
    EXPECT_EQ(same.substr(row.quotient.size() + 1), (row.dividend + '\0').substr(row.quotient.size() + 1)) << what;
  }
}

}  // namespace
