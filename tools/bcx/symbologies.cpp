#include "symbologies.h"

#include <charconv>

#include "bcx/mod11.h"
#include "output.h"

namespace bcx::tool {
namespace {

// The mod-11 rule as a calculator on NUL-ended data: 0 to 10, -1 if the
// data is not what the rule takes (screening has made sure it is).
int32_t mod11Value(char c) { return c == 'X' ? 10 : c == '\0' ? -1 : c - '0'; }
int32_t isbn10Check(const char* text) noexcept { return mod11Value(mod11::isbn10CheckCharacter(text)); }
int32_t issnCheck(const char* text) noexcept { return mod11Value(mod11::issnCheckCharacter(text)); }

// The names operators use are aliases: each is answered by the calculator
// of the symbology it names in computedBy. GTIN-14 and ITF-14 weigh 3 on
// the digit next to the check digit and alternate leftwards over 13 data
// digits, which is the Standard 2 of 5 calculator's sum.
constexpr Symbology kSymbologies[] = {
    {"ean8", "EAN-8", 7, true, &::bcxGetEan8CheckDigit, "9638507", ""},
    {"ean13", "EAN-13", 12, true, &::bcxGetEan13CheckDigit, "400638133393", ""},
    {"upca", "UPC-A", 11, true, &::bcxGetUpcACheckDigit, "03600029145", ""},
    {"sscc", "SSCC", 17, true, &::bcxGetSSCCCheckChar, "10614141123456789", ""},
    {"2of5", "Standard 2 of 5", 0, true, &::bcxGetStd2Of5CheckDigit, "1234567", ""},
    {"postnet", "Postnet", 0, true, &::bcxGetPostnetCheckDigit, "12345", ""},
    {"ean2", "2-digit add-on", 2, false, &::bcxGetSupp2CheckDigit, "34", ""},
    {"ean5", "5-digit add-on", 5, false, &::bcxGetSupp5CheckDigit, "24895", ""},
    {"gtin8", "GTIN-8", 7, true, &::bcxGetEan8CheckDigit, "9638507", "", "ean8"},
    {"gtin12", "GTIN-12", 11, true, &::bcxGetUpcACheckDigit, "03600029145", "", "upca"},
    {"gtin13", "GTIN-13", 12, true, &::bcxGetEan13CheckDigit, "400638133393", "", "ean13"},
    {"gtin14", "GTIN-14", 13, true, &::bcxGetStd2Of5CheckDigit, "0950110153000", "", "2of5"},
    {"itf14", "ITF-14", 13, true, &::bcxGetStd2Of5CheckDigit, "1540014128876", "", "2of5"},
    {"isbn13", "ISBN-13", 12, true, &::bcxGetEan13CheckDigit, "978316148410", "978 979", "ean13"},
    {"issn13", "ISSN-13", 12, true, &::bcxGetEan13CheckDigit, "977030717200", "977", "ean13"},
    {"ismn", "ISMN", 12, true, &::bcxGetEan13CheckDigit, "979006011561", "9790", "ean13"},
    {"gtin", "GTIN-8/12/13/14", 0, true, &::bcxGetEan13CheckDigit, "400638133393", "", "", false, true},
    {"isbn10", "ISBN-10", 9, true, &isbn10Check, "080442957", "", "", true},
    {"issn", "ISSN", 7, true, &issnCheck, "0378595", "", "", true},
    {"gs1", "GS1 element string", 0, true, nullptr, "(01)09501101530003", ""},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::span<const Symbology> symbologies() { return kSymbologies; }

const Symbology* findSymbology(std::string_view name) {
  for (const auto& s : kSymbologies) {
    if (s.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(name[i]) == s.name[i];
    if (same) return &s;
  }
  return nullptr;
}

std::string symbologyNames() {
  return joinNames(kSymbologies, [](const Symbology& s) { return s.name; });
}

bool isGs1(const Symbology& s) { return s.checkDigit == nullptr; }

const Symbology* gtinOfLength(std::size_t dataLength) {
  const char* name = dataLength == 7    ? "gtin8"
                     : dataLength == 11 ? "gtin12"
                     : dataLength == 12 ? "gtin13"
                     : dataLength == 13 ? "gtin14"
                                        : nullptr;
  return name == nullptr ? nullptr : findSymbology(name);
}

std::string gtinLengths(std::size_t extra) {
  return std::to_string(7 + extra) + ", " + std::to_string(11 + extra) + ", " + std::to_string(12 + extra) + " or " +
         std::to_string(13 + extra);
}

std::string checkText(const Symbology& sym, int32_t v) {
  if (v == 10 && sym.checkX) return "X";
  char b[12];
  return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
}

int32_t givenCheck(const Symbology& sym, char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (sym.checkX && (c == 'X' || c == 'x')) return 10;
  return -1;
}

bool hasPrefix(const Symbology& sym, std::string_view digits) {
  if (sym.prefixes.empty()) return true;
  std::string_view rest = sym.prefixes;
  while (!rest.empty()) {
    const std::size_t sp = rest.find(' ');
    const std::string_view p = rest.substr(0, sp);
    if (digits.substr(0, p.size()) == p) return true;
    rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
  }
  return false;
}

}  // namespace bcx::tool
