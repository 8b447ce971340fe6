#include "digits/number_reader.h"

#include <cmath>

#include "digits/read_number.h"

namespace bcx::digits {

int32_t longFromDouble(double value) noexcept {
  if (value > 2147483647.0) return detail::kMax;
  if (value < -2147483648.0 || std::isnan(value)) return detail::kMin;
  return static_cast<int32_t>(value);  // conversion truncates toward zero
}

int32_t readLong(std::string_view text) noexcept {
  return detail::readNumber<true, true>(text.data(), Bounded{text.data() + text.size()});
}

// Its callers have tried readCodeText already.
int32_t readLongText(const char* text) noexcept { return detail::readNumber<true, false>(text, Terminated{}); }

}  // namespace bcx::digits
