#include "check/check_digits.h"

#include "digits/digit_sums.h"
#include "digits/number_reader.h"
#include "frame/text.h"
#include "frame/wrap.h"

namespace bcx::check {
namespace {

// Sums of the text fitted to n characters: EAN and UPC count weights from a
// fixed-length field, so longer data is cut and shorter data padded.
digits::EvenOdd fittedSums(std::string_view text, int n) noexcept {
  char field[kMaxFitted + 1];
  fitToLength(text, field, n);
  return digits::evenOddSums({field, static_cast<std::size_t>(n)});
}

// odd + 3 x even: weight 3 on the first character and every second after it.
int32_t tripleEven(digits::EvenOdd s) noexcept { return wrapAdd(s.odd, wrapMul(3, s.even)); }

}  // namespace

int32_t complement(int32_t s) noexcept { return (10 - s % 10) % 10; }

int32_t ean8(std::string_view text) noexcept { return complement(tripleEven(fittedSums(text, kEan8Data))); }

int32_t ean13(std::string_view text) noexcept {
  const auto s = fittedSums(text, kEan13Data);
  return complement(wrapAdd(s.even, wrapMul(3, s.odd)));
}

int32_t upcA(std::string_view text) noexcept { return complement(tripleEven(fittedSums(text, kUpcAData))); }

int32_t sscc(std::string_view text) noexcept { return complement(tripleEven(digits::evenOddSums(text))); }

int32_t std2of5(std::string_view text) noexcept {
  // Weights 3, 1, 3, ... counted from the last character.
  int32_t s = 0;
  int32_t weight = 3;
  for (auto i = text.size(); i-- > 0;) {
    s = wrapAdd(s, wrapMul(weight, digitValue(text[i])));
    weight = 4 - weight;
  }
  return complement(s);
}

int32_t postnet(std::string_view text) noexcept { return complement(digits::totalSum(text)); }

int32_t supp5(std::string_view text) noexcept {
  const auto s = digits::evenOddSums(text);
  return wrapAdd(wrapMul(3, s.even), wrapMul(9, s.odd)) % 10;
}

int32_t supp2(std::string_view text) noexcept { return digits::readLong(text) % 4; }

}  // namespace bcx::check
