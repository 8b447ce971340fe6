#include "items.h"

#include "frame/text.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace bcx::tool {
namespace {

constexpr Symbology kSymbologies[] = {
    {"ean8", "EAN-8", 7, true, &::bcxGetEan8CheckDigit, "9638507"},
    {"ean13", "EAN-13", 12, true, &::bcxGetEan13CheckDigit, "400638133393"},
    {"upca", "UPC-A", 11, true, &::bcxGetUpcACheckDigit, "03600029145"},
    {"sscc", "SSCC", 17, true, &::bcxGetSSCCCheckChar, "10614141123456789"},
    {"2of5", "Standard 2 of 5", 0, true, &::bcxGetStd2Of5CheckDigit, "1234567"},
    {"postnet", "Postnet", 0, true, &::bcxGetPostnetCheckDigit, "12345"},
    {"ean2", "2-digit add-on", 2, false, &::bcxGetSupp2CheckDigit, "34"},
    {"ean5", "5-digit add-on", 5, false, &::bcxGetSupp5CheckDigit, "24895"},
};

using bcx::eightDigitsAt;
using bcx::isDigit;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes a check result: one character for 0..9, decimal otherwise.
char* putNumber(char* p, int32_t v) {
  if (v >= 0 && v <= 9) {
    *p++ = static_cast<char>('0' + v);
    return p;
  }
  return std::to_chars(p, p + 11, v).ptr;
}

char* putText(char* p, const char* s, std::size_t n) {
  std::memcpy(p, s, n);
  return p + n;
}

template <std::size_t N>
char* putLiteral(char* p, const char (&s)[N]) {
  return putText(p, s, N - 1);
}

// The item as it appears in a message: quoted, with bytes that are not
// printable ASCII (and the quote and backslash) escaped as \xHH, and cut
// after a screenful.
std::string quoted(std::string_view item) {
  constexpr std::size_t kShown = 64;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string q = "'";
  for (std::size_t i = 0; i < item.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
      q += static_cast<char>(c);
    } else {
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 0xf];
    }
  }
  q += item.size() > kShown ? "'..." : "'";
  return q;
}

}  // namespace

bool allDigits(const char* text, std::size_t len) {
  std::size_t i = 0;
  for (; i + 8 <= len; i += 8)
    if (!eightDigitsAt(text + i)) return false;
  bool all = true;
  for (; i < len; ++i) all &= isDigit(text[i]);
  return all;
}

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
  std::string names;
  for (const auto& s : kSymbologies) {
    if (!names.empty()) names += ' ';
    names += s.name;
  }
  return names;
}

std::string_view commandName(Command c) {
  switch (c) {
    case Command::kCheck: return "check";
    case Command::kComplete: return "complete";
    case Command::kVerify: return "verify";
  }
  return "?";
}

Outcome processItem(const Job& job, char* item, std::size_t len, OutBuf& out, Problem& why) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  why.length = len;
  if (len == 0) {
    why.kind = Problem::kEmpty;
    return Outcome::kInvalid;
  }
  // Lengths beyond int32 cannot be counted by the library; no symbology
  // takes them anyway.
  if (len > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    why.kind = Problem::kLength;
    return Outcome::kInvalid;
  }
  if (!allDigits(item, len)) {
    std::size_t at = 0;
    while (isDigit(item[at])) ++at;
    why.kind = Problem::kNotDigit;
    why.position = at;
    return Outcome::kInvalid;
  }
  const std::size_t code = sym.dataLength + (verify ? 1 : 0);
  if (sym.dataLength != 0 && len != code) {
    why.kind = Problem::kLength;
    return Outcome::kInvalid;
  }
  if (sym.dataLength == 0 && verify && len < 2) {
    why.kind = Problem::kTooShort;
    return Outcome::kInvalid;
  }

  char* p = out.room(len + kMaxLineExtra);
  switch (job.command) {
    case Command::kCheck:
      p = putNumber(p, sym.checkDigit(item));
      break;
    case Command::kComplete:
      p = putText(p, item, len);
      p = putNumber(p, sym.checkDigit(item));
      break;
    case Command::kVerify: {
      const char given = item[len - 1];
      item[len - 1] = '\0';
      const int32_t expected = sym.checkDigit(item);
      item[len - 1] = given;
      p = putText(p, item, len);
      if (expected == given - '0') {
        p = putLiteral(p, " ok");
      } else {
        p = putLiteral(p, " bad (expected ");
        p = putNumber(p, expected);
        *p++ = ')';
      }
      *p++ = '\n';
      out.commit(p);
      return expected == given - '0' ? Outcome::kOk : Outcome::kBad;
    }
  }
  *p++ = '\n';
  out.commit(p);
  return Outcome::kOk;
}

std::string describeProblem(const Job& job, std::string_view item, const Problem& why, uint64_t line) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  std::string m = "bcx: ";
  if (line != 0) m += "line " + std::to_string(line) + ": ";
  if (why.kind == Problem::kEmpty) return m + "empty item, expected digits";
  m += quoted(item) + ": ";
  switch (why.kind) {
    case Problem::kEmpty:
      break;
    case Problem::kNotDigit:
      m += "character " + std::to_string(why.position + 1) + " is not a digit";
      break;
    case Problem::kLength: {
      const std::size_t want = sym.dataLength + (verify ? 1 : 0);
      m += std::to_string(why.length) + (why.length == 1 ? " digit; " : " digits; ") + std::string(sym.name) +
           (verify ? " codes have " : " data has ") + std::to_string(want) +
           (verify ? " (data and check digit)" : "");
      break;
    }
    case Problem::kTooShort:
      m += "1 digit; a " + std::string(sym.name) + " code needs data and a check digit";
      break;
  }
  return m;
}

}  // namespace bcx::tool
