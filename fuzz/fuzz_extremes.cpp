// The three-value extremes against their rules stated case by case: the
// result is bit for bit the value the rules pick, never a computed one.
//
// Input: three doubles, 8 bytes each (a shorter input is padded with zeros).
#include <cmath>
#include <cstring>

#include "bcxlib.h"
#include "fuzz_common.h"

using namespace bcx::fuzz;

namespace {

// MIN3: a later value replaces the candidate when it is smaller or when
// either of the two is a NaN (a failed >= comparison).
double plainMin(double a, double b, double c) {
  double m = a;
  if (std::isnan(b) || std::isnan(m) || b < m) m = b;
  if (std::isnan(c) || std::isnan(m) || c < m) m = c;
  return m;
}

// MAX3: a later value replaces the candidate only when both are numbers and
// it is strictly greater.
double plainMax(double a, double b, double c) {
  double m = a;
  if (!std::isnan(b) && !std::isnan(m) && b > m) m = b;
  if (!std::isnan(c) && !std::isnan(m) && c > m) m = c;
  return m;
}

bool sameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

std::string bitsOf(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  char s[24];
  std::snprintf(s, sizeof s, "0x%016llX", static_cast<unsigned long long>(u));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  unsigned char bytes[24] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  double v[3];
  std::memcpy(v, bytes, sizeof v);
  const std::string what = bitsOf(v[0]) + " " + bitsOf(v[1]) + " " + bitsOf(v[2]);

  const double lo = bcxMIN3(v[0], v[1], v[2]);
  const double hi = bcxMAX3(v[0], v[1], v[2]);
  FUZZ_CHECK(sameBits(lo, plainMin(v[0], v[1], v[2])), "MIN3 of " + what + " gave " + bitsOf(lo));
  FUZZ_CHECK(sameBits(hi, plainMax(v[0], v[1], v[2])), "MAX3 of " + what + " gave " + bitsOf(hi));
  // Without NaNs: no value is below the least or above the greatest.
  if (!std::isnan(v[0]) && !std::isnan(v[1]) && !std::isnan(v[2])) {
    for (double x : v) FUZZ_CHECK(lo <= x && x <= hi, what);
  }
  return 0;
}
