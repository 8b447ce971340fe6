// bcxMIN3 and bcxMAX3 hand back one of their three arguments untouched, so
// their results are compared here by bit pattern: a lost sign of zero, the
// wrong one of two NaNs or a NaN that was quietened or rebuilt shows, where
// a comparison of values (or of printed text) would let it pass.
//
// Built three ways: against the shared library as shipped, and with the
// extremes' source compiled in at -O0 and at -O3 (BCX_EXTREMES_CORE), so
// the rules hold whatever the optimiser does with them.
#include <gtest/gtest.h>

#include <bit>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#ifdef BCX_EXTREMES_CORE
#include "symbols/symbols.h"
#else
#include "bcxlib.h"
#endif

namespace {

#ifdef BCX_EXTREMES_CORE
double min3(double a, double b, double c) { return bcx::symbols::min3(a, b, c); }
double max3(double a, double b, double c) { return bcx::symbols::max3(a, b, c); }
#else
double min3(double a, double b, double c) { return bcxMIN3(a, b, c); }
double max3(double a, double b, double c) { return bcxMAX3(a, b, c); }
#endif

double fromBits(uint64_t bits) { return std::bit_cast<double>(bits); }
uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }

std::string hex(uint64_t bits) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(bits));
  return buf;
}

const double kPos0 = 0.0;
const double kNeg0 = -0.0;
const double kInf = std::numeric_limits<double>::infinity();
// Three NaNs told apart by payload and sign, so a test sees which one came back.
const double kNanA = fromBits(0x7ff8000000000001);
const double kNanB = fromBits(0x7ff80000000000b2);
const double kNanC = fromBits(0xfff80000000000c3);

// One row: three arguments and which of them (0, 1 or 2) each function returns.
struct Row {
  const char* what;
  double v[3];
  int min;
  int max;
};

const Row kRows[] = {
    {"ordered", {1, 2, 3}, 0, 2},
    {"reversed", {3, 2, 1}, 2, 0},
    {"middle first", {2, 1, 3}, 1, 2},
    {"all equal: the first", {1, 1, 1}, 0, 0},
    {"tie of the later two: the earlier", {5, 1, 1}, 1, 0},
    {"tie with the first", {1, 1, 0.5}, 2, 0},
    // equal zeros: the first among the tied values
    {"+0 -0 1", {kPos0, kNeg0, 1}, 0, 2},
    {"-0 +0 1", {kNeg0, kPos0, 1}, 0, 2},
    {"+0 -0 -1", {kPos0, kNeg0, -1}, 2, 0},
    {"-0 +0 -1", {kNeg0, kPos0, -1}, 2, 0},
    {"1 +0 -0", {1, kPos0, kNeg0}, 1, 0},
    {"1 -0 +0", {1, kNeg0, kPos0}, 1, 0},
    {"-1 +0 -0", {-1, kPos0, kNeg0}, 0, 1},
    {"-1 -0 +0", {-1, kNeg0, kPos0}, 0, 1},
    {"+0 1 -0", {kPos0, 1, kNeg0}, 0, 1},
    {"-0 -1 +0", {kNeg0, -1, kPos0}, 1, 0},
    {"-0 -0 +0", {kNeg0, kNeg0, kPos0}, 0, 0},
    {"+0 +0 -0", {kPos0, kPos0, kNeg0}, 0, 0},
    // infinities are ordinary values
    {"+inf 1 -inf", {kInf, 1, -kInf}, 2, 0},
    {"-inf +inf -inf", {-kInf, kInf, -kInf}, 0, 1},
    {"+inf +inf +inf", {kInf, kInf, kInf}, 0, 0},
    // NaN, y, z: MIN3 the lesser of y and z (y on a tie), MAX3 the NaN
    {"NaN 1 2", {kNanA, 1, 2}, 1, 0},
    {"NaN 2 1", {kNanA, 2, 1}, 2, 0},
    {"NaN 1 1", {kNanA, 1, 1}, 1, 0},
    {"NaN -0 +0", {kNanA, kNeg0, kPos0}, 1, 0},
    {"NaN -inf 1", {kNanC, -kInf, 1}, 1, 0},
    // x, NaN, z: MIN3 z whatever x is, MAX3 the greater of x and z (x on a tie)
    {"1 NaN 2", {1, kNanA, 2}, 2, 2},
    {"5 NaN 2", {5, kNanA, 2}, 2, 0},
    {"2 NaN 5", {2, kNanA, 5}, 2, 2},
    {"5 NaN 5", {5, kNanA, 5}, 2, 0},
    {"+0 NaN -0", {kPos0, kNanC, kNeg0}, 2, 0},
    {"-inf NaN +inf", {-kInf, kNanA, kInf}, 2, 2},
    // x, y, NaN: MIN3 the NaN, MAX3 the greater of x and y (x on a tie)
    {"1 2 NaN", {1, 2, kNanA}, 2, 1},
    {"2 1 NaN", {2, 1, kNanA}, 2, 0},
    {"-0 +0 NaN", {kNeg0, kPos0, kNanC}, 2, 0},
    // two or three NaNs: which NaN comes back is decided by the same rules
    {"NaN NaN z", {kNanA, kNanB, 3}, 2, 0},
    {"NaN y NaN", {kNanA, 3, kNanB}, 2, 0},
    {"x NaN NaN", {3, kNanA, kNanB}, 2, 0},
    {"NaN NaN NaN", {kNanA, kNanB, kNanC}, 2, 0},
    {"NaN NaN NaN, other order", {kNanC, kNanA, kNanB}, 2, 0},
    // subnormals are ordinary values too, apart from zero
    {"-1e308 1e-310 -0", {-1e308, 1e-310, kNeg0}, 0, 1},
    {"1e-310 -1e-310 +0", {1e-310, -1e-310, kPos0}, 1, 0},
    {"+0 denorm_min -0", {kPos0, 4.9406564584124654e-324, kNeg0}, 0, 1},
};

void expectRulesPickEveryRow() {
  for (const Row& r : kRows) {
    const uint64_t wantMin = bitsOf(r.v[r.min]);
    const uint64_t wantMax = bitsOf(r.v[r.max]);
    const uint64_t gotMin = bitsOf(min3(r.v[0], r.v[1], r.v[2]));
    const uint64_t gotMax = bitsOf(max3(r.v[0], r.v[1], r.v[2]));
    EXPECT_EQ(hex(gotMin), hex(wantMin)) << "MIN3 " << r.what << " (argument " << r.min + 1 << ")";
    EXPECT_EQ(hex(gotMax), hex(wantMax)) << "MAX3 " << r.what << " (argument " << r.max + 1 << ")";
  }
}

TEST(Extremes, ReturnTheArgumentTheRulesPickBitForBit) { expectRulesPickEveryRow(); }

#if defined(__SSE2__)
// Some hosts run with denormals-are-zero and flush-to-zero set. Hardware
// compares would then see subnormals as zero (and minsd/maxsd could hand back
// the flushed zero); the picks must not change.
TEST(Extremes, HostDenormalModesChangeNoPick) {
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(saved | 0x8040u);  // DAZ | FTZ
  expectRulesPickEveryRow();
  _mm_setcsr(saved);
}
#endif

// The result is one of the three arguments for every combination of the
// awkward values, in every position: nothing is computed, rounded or rebuilt.
TEST(Extremes, ResultIsAlwaysOneOfTheArgumentsBitForBit) {
  std::vector<double> values = {-kInf, -1.5, kNeg0, kPos0, std::numeric_limits<double>::denorm_min(),
                                1.5, kInf, kNanA, kNanC};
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
              << (f == 0 ? "MIN3(" : "MAX3(") << hex(in[0]) << ", " << hex(in[1]) << ", " << hex(in[2])
              << ") gave " << hex(got);
        }
      }
}

}  // namespace
