#include "check/check_digits.h"

#include "digits/digit_sums.h"
#include "digits/number_reader.h"
#include "frame/wrap.h"

// Every calculator makes one pass over its text, which finds the text's end
// and forms the digit sums together, so nothing measures the text first.

namespace bcx::check {
namespace {

// Sums of the text fitted to n characters: EAN and UPC count weights from a
// fixed-length field, so longer data is cut and shorter data padded with '0'.
// A '0' adds nothing to a sum, so the field's sums are those of the text's
// first n characters, without a copy.
//
// The fitting measures the whole text, so the rest of a longer text is still
// read (never summed): a text that runs into unreadable memory faults here as
// it would there, and the 32-bit Windows guard answers -1 for it alike. The
// reads are volatile so that no compiler drops them; a text of exactly n
// characters costs one more read, its NUL.
digits::TextSums fittedSums(const char* text, int n) noexcept {
  const auto s = digits::textSums(text, static_cast<std::size_t>(n));
  if (s.length == static_cast<std::size_t>(n)) {
    for (const volatile char* rest = text + n; *rest != '\0'; ++rest) {
    }
  }
  return s;
}

digits::TextSums wholeSums(const char* text) noexcept { return digits::textSums(text); }

// odd + 3 x even: weight 3 on the first character and every second after it.
int32_t tripleEven(digits::TextSums s) noexcept { return wrapAdd(s.odd, wrapMul(3, s.even)); }

// even + 3 x odd: weight 3 on the second character and every second after it.
int32_t tripleOdd(digits::TextSums s) noexcept { return wrapAdd(s.even, wrapMul(3, s.odd)); }

}  // namespace

int32_t complement(int32_t s) noexcept {
  // (10 - (s rem 10)) rem 10 is the least non-negative remainder of -s, and
  // of 10 x 2^31 - s, which is positive for every 32-bit s: one unsigned
  // remainder by a constant, no sign to mend.
  constexpr int64_t kBias = int64_t{10} << 31;
  return static_cast<int32_t>(static_cast<uint64_t>(kBias - s) % 10u);
}

int32_t ean8(const char* text) noexcept { return complement(tripleEven(fittedSums(text, kEan8Data))); }

int32_t ean13(const char* text) noexcept { return complement(tripleOdd(fittedSums(text, kEan13Data))); }

int32_t upcA(const char* text) noexcept { return complement(tripleEven(fittedSums(text, kUpcAData))); }

int32_t sscc(const char* text) noexcept { return complement(tripleEven(wholeSums(text))); }

int32_t std2of5(const char* text) noexcept {
  // Weights 3, 1, 3, ... counted from the last character: weight 3 falls on
  // the even positions when the length is odd, on the odd ones otherwise.
  const auto s = wholeSums(text);
  return complement(s.length % 2 != 0 ? tripleEven(s) : tripleOdd(s));
}

int32_t postnet(const char* text) noexcept {
  const auto s = wholeSums(text);
  return complement(wrapAdd(s.even, s.odd));
}

int32_t supp5(const char* text) noexcept {
  const auto s = wholeSums(text);
  return wrapAdd(wrapMul(3, s.even), wrapMul(9, s.odd)) % 10;
}

int32_t supp2(const char* text) noexcept {
  uint32_t code;
  if (digits::readCodeText(text, code)) return static_cast<int32_t>(code % 4);  // not negative
  return digits::readLongText(text) % 4;
}

}  // namespace bcx::check
