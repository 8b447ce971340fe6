#include "symbols/symbols.h"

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
