#include "digits/long_division.h"

#include "frame/text.h"

namespace bcx::digits {

uint32_t divideDecimalPlain(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  uint32_t r = 0;
  std::size_t k = 0;
  bool started = false;
  for (char c : dividend) {
    r = 10u * r + static_cast<uint32_t>(digitValue(c));
    if (r >= divisor) {
      const uint32_t q = r / divisor;
      r %= divisor;
      quotient[k++] = static_cast<char>(static_cast<unsigned char>(48u + q));
      started = true;
    } else if (started) {
      quotient[k++] = '0';
    }
  }
  if (k == 0) quotient[k++] = '0';
  quotient[k] = '\0';
  return r;
}

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideDecimalPlain(dividend, divisor, quotient);
}

}  // namespace bcx::digits
