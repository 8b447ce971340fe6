// bcxMIN3 and bcxMAX3 hand back one of their three arguments untouched, so
// their results are compared here by bit pattern: a lost sign of zero, the
// wrong one of two NaNs or a NaN that was quietened or rebuilt shows, where
// a comparison of values would let it pass. The rows are the case table's
// (tests/cases/extremes.inc), whose texts name every bit.
//
// Built three ways: against the shared library as shipped, and with the
// extremes' source compiled in at -O0 and at -O3 (BCX_EXTREMES_CORE), so
// the rules hold whatever the optimiser does with them.
#include <gtest/gtest.h>

#include <bit>

#if defined(__i386__) && !defined(__SSE2__)
#define BCX_X87_ONLY 1
#endif
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "cases/all.h"
#ifdef BCX_EXTREMES_CORE
#include "symbols/symbols.h"
#endif

namespace {

#ifdef BCX_EXTREMES_CORE
double BCX_CALL min3(double a, double b, double c) noexcept { return bcx::symbols::min3(a, b, c); }
double BCX_CALL max3(double a, double b, double c) noexcept { return bcx::symbols::max3(a, b, c); }
#else
double min3(double a, double b, double c) { return bcxMIN3(a, b, c); }
double max3(double a, double b, double c) { return bcxMAX3(a, b, c); }
#endif

#if defined(__SSE2__)
// Some hosts run with denormals-are-zero and flush-to-zero set. Hardware
// compares would then see subnormals as zero (and minsd/maxsd could hand back
// the flushed zero). The modes are set around the calls alone, so that the
// rows' texts are read and written as usual.
class DenormalsAreZero {
 public:
  DenormalsAreZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }  // DAZ | FTZ
  ~DenormalsAreZero() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
};
double BCX_CALL min3Daz(double a, double b, double c) noexcept {
  DenormalsAreZero modes;
  return min3(a, b, c);
}
double BCX_CALL max3Daz(double a, double b, double c) noexcept {
  DenormalsAreZero modes;
  return max3(a, b, c);
}
#endif

// The two functions under test, for running the case-table rows.
bcx::invoke::Api extremesApi() {
  bcx::invoke::Api api;
#ifdef BCX_EXTREMES_CORE
  api.bcxMIN3 = &min3;
  api.bcxMAX3 = &max3;
#else
  api.bcxMIN3 = &bcxMIN3;
  api.bcxMAX3 = &bcxMAX3;
#endif
  return api;
}

double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }
uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }

std::string hex(uint64_t bits) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

// The rows of tests/cases/extremes.inc, whose texts spell out every bit of
// each argument and result (the sign of zero, a NaN's sign and payload).
void expectEveryExtremesRow(const bcx::invoke::Api& api) {
  bcx::invoke::Placement place;
  for (const auto& c : bcx::cases::kExtremesCases) {
    const auto got = bcx::invoke::call(api, c.fn, c.args, place);
    if (!got) ADD_FAILURE_AT(c.file, c.line) << c.fn << ": unreadable argument";
    else if (*got != c.expect)
      ADD_FAILURE_AT(c.file, c.line) << c.fn << " gave \"" << *got << "\", expected \"" << c.expect << "\"";
  }
}

TEST(Extremes, ReturnTheArgumentTheRulesPickBitForBit) { expectEveryExtremesRow(extremesApi()); }

// The rows' NaN texts stand for exactly these bits, both ways, and a text
// that names no NaN is refused rather than read as some other one.
TEST(Extremes, NanTextsNameTheirBits) {
  const struct {
    const char* text;
    uint64_t bits;
  } kNaNs[] = {
    {"nan", 0x7ff8000000000000},
    {"-nan", 0xfff8000000000000},
    {"nan(0x1)", 0x7ff8000000000001},
    {"-nan(0xc0ffee02)", 0xfff80000c0ffee02},
    {"nan(0x7ffffffffffff)", 0x7fffffffffffffff},
#if !defined(BCX_X87_ONLY)
    {"snan(0x5)", 0x7ff0000000000005},
    {"-snan(0x4000000000000)", 0xfff4000000000000},
#endif
  };
  for (const auto& n : kNaNs) {
    const auto v = bcx::invoke::parseDouble(n.text);
    ASSERT_TRUE(v.has_value()) << n.text;
    EXPECT_EQ(hex(bitsOf(*v)), hex(n.bits)) << n.text;
    EXPECT_EQ(bcx::invoke::formatDouble(std::bit_cast<double>(n.bits)), n.text);
  }
  for (const char* bad : {"nan(0x8000000000000)", "nan(0x10000000000000)", "snan(0x0)", "snan", "nan(1)", "nan(0x)",
                          "nan(0x1", "nan()", "nan(0xg)"})
    EXPECT_FALSE(bcx::invoke::parseDouble(bad).has_value()) << bad;
}

#if defined(BCX_X87_ONLY)
// Without SSE2 a double passed or returned by value goes through the x87
// registers, and loading a signalling NaN there quiets it: the texts of
// signalling NaNs cannot come back bit for bit.
TEST(Extremes, SignallingNanTextsNameTheirBits) {
  GTEST_SKIP() << "x87 only: a signalling NaN does not survive being passed by value";
}
#endif

#if defined(__SSE2__)
TEST(Extremes, HostDenormalModesChangeNoPick) {
  bcx::invoke::Api api;
  api.bcxMIN3 = &min3Daz;
  api.bcxMAX3 = &max3Daz;
  expectEveryExtremesRow(api);
}
#else
TEST(Extremes, HostDenormalModesChangeNoPick) {
  GTEST_SKIP() << "the denormal modes set here are SSE2's (MXCSR), which this target lacks";
}
#endif

const double kPos0 = 0.0;
const double kNeg0 = -0.0;
const double kInf = std::numeric_limits<double>::infinity();
const double kNanA = fromBits(0x7ff8000000000001);
const double kNanC = fromBits(0xfff80000000000c3);

// The result is one of the three arguments for every combination of the
// awkward values, in every position: nothing is computed, rounded or rebuilt.
TEST(Extremes, ResultIsAlwaysOneOfTheArgumentsBitForBit) {
  std::vector<double> values = {-kInf, -1.5, kNeg0, kPos0, std::numeric_limits<double>::denorm_min(),
                                1.5,   kInf, kNanA, kNanC};
#if defined(__x86_64__) || defined(__aarch64__)
  // A signalling NaN passes through comparisons and register moves unchanged
  // on these targets (an x87 return would quieten it, so it is left out there).
  values.push_back(fromBits(0x7ff0000000000005));
#endif
  for (double a : values)
    for (double b : values)
      for (double c : values) {
        const uint64_t in[3] = {bitsOf(a), bitsOf(b), bitsOf(c)};
        for (int f = 0; f < 2; ++f) {
          const uint64_t got = bitsOf(f == 0 ? min3(a, b, c) : max3(a, b, c));
          EXPECT_TRUE(got == in[0] || got == in[1] || got == in[2])
              << (f == 0 ? "MIN3(" : "MAX3(") << hex(in[0]) << ", " << hex(in[1]) << ", " << hex(in[2]) << ") gave "
              << hex(got);
        }
      }
}

}  // namespace
