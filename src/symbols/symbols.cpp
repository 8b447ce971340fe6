#include "symbols/symbols.h"

#include <bit>
#include <cstdint>

// min3 and max3 are defined by what IEEE comparisons answer for NaNs and by
// which of two equal zeros comes first; value-changing float optimisations
// (-ffast-math, -ffinite-math-only, /fp:fast) may fold the negated
// comparisons or pick either zero, so this file refuses to build under them.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) || defined(_M_FP_FAST)
#error "min3/max3 need strict IEEE comparisons: build without fast-math options"
#endif

namespace bcx::symbols {

void writeBits(int32_t value, char* out) noexcept {
  const auto v = static_cast<uint32_t>(value);
  for (int bit = 7; bit >= 0; --bit) *out++ = (v >> bit) & 1u ? '1' : '0';
  *out = '\0';
}

namespace {

// The IEEE comparisons are made on the bit patterns. A host may run with
// denormals-are-zero or flush-to-zero set; hardware compares (and the
// minsd/maxsd a compiler may choose) would then treat a subnormal as zero, or
// even hand back the flushed value, which is none of the three. On the bits,
// no floating-point mode changes which value is chosen, and the chosen value
// comes back bit for bit.
constexpr uint64_t kMagnitude = 0x7FFFFFFFFFFFFFFFu;
constexpr uint64_t kInfinity = 0x7FF0000000000000u;

struct Ordered {
  bool nan;
  int64_t key;  // orders like the value; +0 and -0 both 0
};

Ordered order(double v) noexcept {
  const auto bits = std::bit_cast<uint64_t>(v);
  const auto magnitude = static_cast<int64_t>(bits & kMagnitude);
  return {(bits & kMagnitude) > kInfinity, (bits >> 63) != 0 ? -magnitude : magnitude};
}

// b >= a and b > a as IEEE defines them: false whenever either is a NaN.
bool atLeast(Ordered b, Ordered a) noexcept { return !b.nan && !a.nan && b.key >= a.key; }
bool above(Ordered b, Ordered a) noexcept { return !b.nan && !a.nan && b.key > a.key; }

}  // namespace

// A later value replaces the candidate in min3 unless it is >= the
// candidate, so a failed comparison with a NaN takes it; in max3 only if it is
// strictly greater.
double min3(double a, double b, double c) noexcept {
  double m = a;
  if (!atLeast(order(b), order(m))) m = b;
  if (!atLeast(order(c), order(m))) m = c;
  return m;
}

double max3(double a, double b, double c) noexcept {
  double m = a;
  if (above(order(b), order(m))) m = b;
  if (above(order(c), order(m))) m = c;
  return m;
}

}  // namespace bcx::symbols
