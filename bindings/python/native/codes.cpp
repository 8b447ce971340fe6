#include "codes.h"

#include <string_view>

#include "bcx/mod11.h"
#include "bcxlib.h"

namespace bcxpy {
namespace {

// EAN-13's rule, which ISBN-13 and ISMN take.
constexpr Format kEan13 = {
    "ean13", Rule::Fixed,      " -", {uint64_t{1} << 0x20 | uint64_t{1} << 0x2d, 0}, false, false, uint32_t{1} << 13,
    "",      Calculator::Ean13};

bool allDigits(const char32_t* p, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] < U'0' || p[i] > U'9') return false;
  return true;
}

// The digits as a NUL-terminated byte text for the library's calculators.
struct DigitText {
  char bytes[kMaxCheckedLength + 1];
  DigitText(const char32_t* p, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(p[i]);
    bytes[n] = '\0';
  }
};

// The calculator of a Fixed format for data of n digits: the lengths'
// own (EAN-8, UPC-A, EAN-13), and for GTIN-14 and the others the rule that
// weighs 3, 1, 3, ... from the last data digit, which fits any length.
char fixedCheck(const Format& f, const char32_t* data, std::size_t n) noexcept {
  const DigitText text(data, n);
  Calculator c = f.calculator;
  if (c == Calculator::ByLength)
    c = n == 7 ? Calculator::Ean8 : n == 11 ? Calculator::UpcA : n == 12 ? Calculator::Ean13 : Calculator::Std2Of5;
  int32_t digit = 0;
  switch (c) {
    case Calculator::Ean8: digit = bcxGetEan8CheckDigit(text.bytes); break;
    case Calculator::Ean13: digit = bcxGetEan13CheckDigit(text.bytes); break;
    case Calculator::UpcA: digit = bcxGetUpcACheckDigit(text.bytes); break;
    case Calculator::Std2Of5:
    case Calculator::ByLength: digit = bcxGetStd2Of5CheckDigit(text.bytes); break;
    case Calculator::Sscc: digit = bcxGetSSCCCheckChar(text.bytes); break;
    case Calculator::Postnet: digit = bcxGetPostnetCheckDigit(text.bytes); break;
  }
  return static_cast<char>('0' + digit);
}

std::string_view ascii(const char32_t* p, std::size_t n, char (&out)[kMaxCheckedLength + 1]) noexcept {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(p[i]);
  return {out, n};
}

bool hasLength(const Format& f, std::size_t n) noexcept { return n < 32 && (f.lengths >> n & 1u) != 0; }

Verdict fixed(const Format& f, const char32_t* code, std::size_t n) noexcept {
  if (n == 0) return {f.emptyIsFormat ? Fault::Format : Fault::Length, '\0'};
  if (!allDigits(code, n)) return {Fault::Format, '\0'};
  if (!hasLength(f, n)) return {Fault::Length, '\0'};
  const char want = fixedCheck(f, code, n - 1);
  if (code[n - 1] != static_cast<char32_t>(want)) return {Fault::Checksum, want};
  if (f.prefixes[0] != '\0') {
    bool known = false;
    for (const char* p = f.prefixes; *p != '\0'; p += 3)
      known = known || (code[0] == static_cast<char32_t>(p[0]) && code[1] == static_cast<char32_t>(p[1]) &&
                        code[2] == static_cast<char32_t>(p[2]));
    if (!known) return {Fault::Component, want};
  }
  return {Fault::None, want};
}

const Format& ean13() noexcept { return kEan13; }

bool startsWith(const char32_t* code, std::size_t n, std::u32string_view prefix) noexcept {
  return n >= prefix.size() && std::u32string_view(code, prefix.size()) == prefix;
}

Verdict isbn(const char32_t* code, std::size_t n) noexcept {
  // The data before the check character are digits, whatever the length.
  if (n <= 1 || !allDigits(code, n - 1)) return {Fault::Format, '\0'};
  if (n == 10) {
    char bytes[kMaxCheckedLength + 1];
    const char want = bcx::mod11::isbn10CheckCharacter(ascii(code, 9, bytes));
    return {code[9] == static_cast<char32_t>(want) ? Fault::None : Fault::Checksum, want};
  }
  if (n != 13) return {Fault::Length, '\0'};
  const Verdict v = fixed(ean13(), code, n);
  if (v.fault != Fault::None) return v;
  if (!startsWith(code, n, U"978") && !startsWith(code, n, U"979")) return {Fault::Component, v.expected};
  return v;
}

Verdict issn(const char32_t* code, std::size_t n) noexcept {
  if (n <= 1 || !allDigits(code, n - 1)) return {Fault::Format, '\0'};
  if (n != 8) return {Fault::Length, '\0'};
  char bytes[kMaxCheckedLength + 1];
  const char want = bcx::mod11::issnCheckCharacter(ascii(code, 7, bytes));
  return {code[7] == static_cast<char32_t>(want) ? Fault::None : Fault::Checksum, want};
}

Verdict ismn(const char32_t* code, std::size_t n) noexcept {
  if (n == 10) {
    // The old form: M in place of 9790.
    if (code[0] != U'M') return {Fault::Format, '\0'};
    char32_t full[13] = {U'9', U'7', U'9', U'0'};
    for (std::size_t i = 1; i < 10; ++i) full[i + 3] = code[i];
    return fixed(ean13(), full, 13);
  }
  if (n != 13) return {Fault::Length, '\0'};
  if (!startsWith(code, n, U"9790")) return {Fault::Component, '\0'};
  return fixed(ean13(), code, n);
}

}  // namespace

bool hasNul(const char32_t* p, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] == 0) return true;
  return false;
}

Verdict check(const Format& f, const char32_t* code, std::size_t n) noexcept {
  // A NUL would end the code for a C caller: whatever else is wrong, it is
  // the fault named.
  if (hasNul(code, n)) return {Fault::Format, '\0'};
  if (f.rule == Rule::Gs1) return {Fault::Format, '\0'};  // no code of its own: bcxlib.gs1_128 reads it
  if (n > kMaxCheckedLength) {
    // Longer than any code: the first fault the rule would find is its
    // format if a non-digit comes before the check character, else its length.
    const bool digits = f.rule == Rule::Fixed ? allDigits(code, n) : allDigits(code, n - 1);
    if (f.rule == Rule::Ismn) return {Fault::Length, '\0'};
    return {digits ? Fault::Length : Fault::Format, '\0'};
  }
  switch (f.rule) {
    case Rule::Fixed: return fixed(f, code, n);
    case Rule::Isbn: return isbn(code, n);
    case Rule::Issn: return issn(code, n);
    case Rule::Ismn: return ismn(code, n);
    case Rule::Gs1: break;
  }
  return {Fault::Format, '\0'};
}

Verdict checkCharacter(const Format& f, const char32_t* data, std::size_t n) noexcept {
  if (hasNul(data, n)) return {Fault::Format, '\0'};
  if (n > kMaxCheckedLength) return {allDigits(data, n) ? Fault::Length : Fault::Format, '\0'};
  if (n != 0 && !allDigits(data, n)) return {Fault::Format, '\0'};
  char bytes[kMaxCheckedLength + 1];
  switch (f.rule) {
    case Rule::Fixed:
      if (!hasLength(f, n + 1)) return {Fault::Length, '\0'};
      return {Fault::None, fixedCheck(f, data, n)};
    case Rule::Isbn:
      if (n == 9) return {Fault::None, bcx::mod11::isbn10CheckCharacter(ascii(data, n, bytes))};
      if (n == 12) return {Fault::None, fixedCheck(ean13(), data, n)};
      return {Fault::Length, '\0'};
    case Rule::Issn:
      if (n != 7) return {Fault::Length, '\0'};
      return {Fault::None, bcx::mod11::issnCheckCharacter(ascii(data, n, bytes))};
    case Rule::Ismn:
    case Rule::Gs1: break;
  }
  return {Fault::Length, '\0'};
}

}  // namespace bcxpy
