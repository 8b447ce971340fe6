// Exported digit-string functions: the absent-input tests, then the work on
// the NUL-terminated text (a bounded view for the division).
#include "bcxlib.h"
#include "common/text.h"
#include "digits/decimal_text.h"
#include "digits/digit_sums.h"
#include "digits/long_division.h"
#include "digits/number_reader.h"

using namespace bcx;

namespace {

// The number a text reads as, 0 for an absent or empty one: the division
// reads its divisor so too, without a call through the export's PLT entry.
inline int32_t longFromText(const char* text) noexcept { return absentOrEmpty(text) ? 0 : digits::readLongText(text); }

}  // namespace

extern "C" {

int32_t BCX_CALL bcxGetEvenSum(const char* digits) noexcept {
  return absentOrEmpty(digits) ? 0 : digits::textSums(digits).even;
}

int32_t BCX_CALL bcxGetOddSum(const char* digits) noexcept {
  return absentOrEmpty(digits) ? 0 : digits::textSums(digits).odd;
}

int32_t BCX_CALL bcxGetTotalSum(const char* digits) noexcept {
  return absentOrEmpty(digits) ? 0 : digits::textSums(digits).total();
}

int32_t BCX_CALL bcxAreAllCharacterDigits(const char* text) noexcept {
  return text != nullptr && digits::allDigits(text, digits::Terminated{}) ? 1 : 0;
}

int32_t BCX_CALL bcxGetNumberOfDigitsAtStart(const char* text) noexcept {
  return text == nullptr ? 0 : static_cast<int32_t>(digits::leadingDigitCount(text, digits::Terminated{}));
}

int32_t BCX_CALL bcxGetLongFromDouble(double value) noexcept { return digits::longFromDouble(value); }

int32_t BCX_CALL bcxGetLongFromString(const char* text) noexcept { return longFromText(text); }

char* BCX_CALL bcxConvertNumberToString(uint32_t number, char* out) noexcept {
  if (out == nullptr) return nullptr;
  digits::writeUnsigned(number, out);
  return out;
}

char* BCX_CALL bcxDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) noexcept {
  if (dividend == nullptr || divisor == nullptr) return nullptr;
  // A missing quotient buffer, or a division by zero, would fault; refuse
  // both without writing anything.
  if (quotient == nullptr) return nullptr;
  const auto d = static_cast<uint32_t>(longFromText(divisor));
  if (d == 0 && *dividend != '\0') return nullptr;
  const uint32_t r = digits::divideDecimal(view(dividend), d, quotient);
  if (remainder != nullptr) digits::writeUnsigned(r, remainder);
  return quotient;
}

}  // extern "C"
