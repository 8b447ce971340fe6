#include "digits/number_reader.h"

#include <cmath>

namespace bcx::digits {

int32_t longFromDouble(double value) noexcept {
  if (value > 2147483647.0) return detail::kMax;
  if (value < -2147483648.0 || std::isnan(value)) return detail::kMin;
  return static_cast<int32_t>(value);  // conversion truncates toward zero
}

int32_t readLong(std::string_view text) noexcept {
  return detail::readNumber(text.data(), Bounded{text.data() + text.size()});
}

namespace detail {

int32_t valueOf(const Mantissa& m, std::size_t z, int64_t exponent, bool negative) noexcept {
  if (z == m.size()) return 0;  // zero of either sign
  const int64_t point = static_cast<int64_t>(m.intLen) - static_cast<int64_t>(z) + exponent;

  // 11 integer digits or more: at least 10^10, beyond the range. Up to 10
  // digits fit in 64 bits and are compared with the bounds.
  if (point > 10) return negative ? kMin : kMax;

  uint64_t whole = 0;
  for (int64_t i = 0; i < point; ++i)
    whole = whole * 10 + static_cast<uint64_t>(m.at(z + static_cast<std::size_t>(i)) - '0');
  if (!negative && whole >= static_cast<uint64_t>(kMax)) return kMax;
  if (negative && whole >= uint64_t{2147483648u}) return kMin;

  // A fraction below 0.1 cannot reach a threshold above 0.99.
  bool roundsUp = false;
  if (point >= 0) {
    const int j = thresholdPlaces(whole);
    roundsUp = fractionAboveThreshold(m, z + static_cast<std::size_t>(point), j);
  }
  const int64_t magnitude = static_cast<int64_t>(whole) + (roundsUp ? 1 : 0);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace detail
}  // namespace bcx::digits
