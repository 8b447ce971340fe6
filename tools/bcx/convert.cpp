#include "convert.h"

#include <cstring>

#include "bcx/mod11.h"
#include "bcxlib.h"
#include "common/text.h"
#include "output.h"

namespace bcx::tool {
namespace {

constexpr Conversion kConversions[] = {
    {"gtin14", "a GTIN-8, -12, -13 or -14, zero-padded to 14 digits", "96385074"},
    {"isbn13", "an ISBN-10 (an ISBN-13 is checked and kept)", "0306406152"},
    {"isbn10", "a 978 ISBN-13 (an ISBN-10 is checked and kept)", "9780306406157"},
    {"issn13", "an ISSN, as its EAN: 977, the 7 digits, 00, check digit", "03785955"},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool reason(Problem& why, std::string text) {
  why.kind = Problem::kReason;
  why.detail = std::move(text);
  return false;
}

bool notDigit(Problem& why, const char* text, std::size_t len, std::size_t upTo) {
  for (std::size_t i = 0; i < upTo && i < len; ++i)
    if (!isDigit(text[i])) {
      why.kind = Problem::kNotDigit;
      why.position = i;
      return true;
    }
  return false;
}

std::string digitText(int32_t v) { return std::string(1, static_cast<char>('0' + v)); }

// The check digit of a GTIN of any length (code without its check digit),
// from the library's calculator for that length.
int32_t gtinCheck(const char* data, std::size_t n) {
  const Symbology* s = gtinOfLength(n);
  std::string d(data, n);
  return s->checkDigit(d.c_str());
}

// True if code[0, n) ends in the right GTIN check digit; otherwise the
// reason.
bool gtinValid(const char* code, std::size_t n, Problem& why) {
  const int32_t want = gtinCheck(code, n - 1);
  if (want == code[n - 1] - '0') return true;
  return reason(why, "bad check digit " + std::string(1, code[n - 1]) + " (expected " + digitText(want) + ")");
}

// An ISBN-10 or ISSN code: its data digits, then a digit, X or x.
bool mod11Valid(const char* code, std::size_t n, Problem& why, const char* what) {
  if (notDigit(why, code, n, n - 1)) return false;
  const char last = code[n - 1] == 'x' ? 'X' : code[n - 1];
  if (!isDigit(last) && last != 'X') {
    why.kind = Problem::kNotDigit;
    why.position = n - 1;
    return false;
  }
  const char want = mod11::checkCharacter(std::string_view(code, n - 1));
  if (last == want) return true;
  return reason(why, std::string("bad ") + what + " check character " + std::string(1, code[n - 1]) + " (expected " +
                         std::string(1, want) + ")");
}

std::string ean13From(std::string data12) { return data12 + digitText(::bcxGetEan13CheckDigit(data12.c_str())); }

}  // namespace

std::span<const Conversion> conversions() { return kConversions; }

const Conversion* findConversion(std::string_view name) {
  for (const auto& c : kConversions) {
    if (c.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == c.name[i];
    if (same) return &c;
  }
  return nullptr;
}

std::string conversionNames() {
  return joinNames(kConversions, [](const Conversion& c) { return c.name; });
}

bool convertCode(const Conversion& form, const char* text, std::size_t len, std::string& answer, Problem& why) {
  const std::string_view name = form.name;
  const auto lengthIs = [&](std::string takes) {
    return reason(why, std::to_string(len) + (len == 1 ? " character; " : " characters; ") + "convert " +
                           std::string(name) + " takes " + takes);
  };
  if (name == "gtin14") {
    if (notDigit(why, text, len, len)) return false;
    if (len != 8 && len != 12 && len != 13 && len != 14) return lengthIs("a GTIN of 8, 12, 13 or 14 digits");
    if (!gtinValid(text, len, why)) return false;
    answer = std::string(14 - len, '0') + std::string(text, len);
    return true;
  }
  if (name == "isbn13") {
    if (len == 13) {
      if (notDigit(why, text, len, len)) return false;
      if (std::memcmp(text, "978", 3) != 0 && std::memcmp(text, "979", 3) != 0)
        return reason(why, "an ISBN-13 begins with 978 or 979");
      if (!gtinValid(text, len, why)) return false;
      answer.assign(text, len);
      return true;
    }
    if (len != 10) return lengthIs("an ISBN-10 (10 characters) or an ISBN-13");
    if (!mod11Valid(text, len, why, "ISBN-10")) return false;
    answer = ean13From("978" + std::string(text, 9));
    return true;
  }
  if (name == "isbn10") {
    if (len == 10) {
      if (!mod11Valid(text, len, why, "ISBN-10")) return false;
      answer.assign(text, len);
      if (answer.back() == 'x') answer.back() = 'X';
      return true;
    }
    if (len != 13) return lengthIs("an ISBN-13 (13 digits) or an ISBN-10");
    if (notDigit(why, text, len, len)) return false;
    if (std::memcmp(text, "979", 3) == 0) return reason(why, "a 979 ISBN-13 has no ISBN-10");
    if (std::memcmp(text, "978", 3) != 0) return reason(why, "an ISBN-13 begins with 978 or 979");
    if (!gtinValid(text, len, why)) return false;
    const std::string data(text + 3, 9);
    answer = data + mod11::isbn10CheckCharacter(data);
    return true;
  }
  // issn13
  if (len != 8) return lengthIs("an ISSN (8 characters)");
  if (!mod11Valid(text, len, why, "ISSN")) return false;
  answer = ean13From("977" + std::string(text, 7) + "00");
  return true;
}

}  // namespace bcx::tool
