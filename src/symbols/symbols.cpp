#include "symbols/symbols.h"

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

// Written as negated comparisons on purpose: !(b >= m) is true for a NaN on
// either side, which b < m is not.
double min3(double a, double b, double c) noexcept {
  double m = a;
  if (!(b >= m)) m = b;
  if (!(c >= m)) m = c;
  return m;
}

double max3(double a, double b, double c) noexcept {
  double m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  return m;
}

}  // namespace bcx::symbols
