#include "items.h"

#include "frame/text.h"
#include "gs1.h"
#include "output.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace bcx::tool {
namespace {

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
    {"gs1", "GS1 element string", 0, true, nullptr, "(01)09501101530003", ""},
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

std::string numberText(int32_t v) {
  char b[12];
  return std::string(b, putNumber(b, v));
}

// The item as it appears in a message: quoted, with bytes that are not
// printable ASCII (and the quote and backslash) escaped as \xHH, and cut
// after a screenful.
std::string quoted(std::string_view item, bool cut) {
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
  q += item.size() > kShown || cut ? "'..." : "'";
  return q;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A record's line number; within a block of a stream it is not known yet,
// and the place is marked for the writer to fill in.
void putLine(OutBuf& out, const Where& where) {
  if (where.lineMarks != nullptr) where.lineMarks->push_back({out.size(), where.line});
  else out.append(std::to_string(where.line));
}

// One field of a record, escaped for the format.
void putField(Format f, OutBuf& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (f) {
    case Format::kText:
      out.append(s);
      return;
    case Format::kTsv: {
      // Backslash escapes for the bytes a TSV field cannot hold.
      char* p = out.room(2 * s.size());
      for (char c : s) {
        if (c == '\t' || c == '\\' || c == '\n' || c == '\r') {
          *p++ = '\\';
          *p++ = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
        } else {
          *p++ = c;
        }
      }
      out.commit(p);
      return;
    }
    case Format::kCsv: {
      // RFC 4180: a field with a comma, quote, CR or LF is quoted and its
      // quotes doubled; so is one with blanks at either end, which some
      // readers would strip.
      const bool quote = s.find_first_of(",\"\r\n") != std::string_view::npos ||
                         (!s.empty() && (isBlank(s.front()) || isBlank(s.back())));
      if (!quote) {
        out.append(s);
        return;
      }
      char* p = out.room(2 * s.size() + 2);
      *p++ = '"';
      for (char c : s) {
        if (c == '"') *p++ = '"';
        *p++ = c;
      }
      *p++ = '"';
      out.commit(p);
      return;
    }
    case Format::kJsonl: {
      // A JSON string; bytes beyond ASCII are read as Latin-1, so that any
      // input gives valid UTF-8 output.
      char* p = out.room(6 * s.size() + 2);
      *p++ = '"';
      for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
          *p++ = '\\';
          *p++ = ch;
        } else if (c < 0x20 || c >= 0x7f) {
          *p++ = '\\';
          *p++ = 'u';
          *p++ = '0';
          *p++ = '0';
          *p++ = kHex[c >> 4];
          *p++ = kHex[c & 0xf];
        } else {
          *p++ = ch;
        }
      }
      *p++ = '"';
      out.commit(p);
      return;
    }
  }
}

// One record: item, answer, status, reason (and first file and line for
// --bad-only), in the job's format. The text format is the plain answer
// line of each command.
void putRecord(const Job& job, OutBuf& out, const Where& where, std::string_view item, std::string_view answer,
               Outcome o, std::string_view reason) {
  const std::string_view status = o == Outcome::kOk ? "ok" : o == Outcome::kBad ? "bad" : "error";
  const Format f = job.format;
  if (f == Format::kText) {
    if (job.badOnly) {
      if (!where.file.empty()) {
        out.append(where.file);
        out.append(":");
      }
      putLine(out, where);
      out.append(": ");
    }
    if (o == Outcome::kInvalid) {
      out.append(item);
      out.append("\terror: ");
      out.append(reason);
    } else if (job.command == Command::kVerify) {
      out.append(item);
      out.append(o == Outcome::kOk ? " ok" : " bad (");
      if (o == Outcome::kBad) {
        out.append(answer.empty() ? reason : "expected " + std::string(answer));
        out.append(")");
      }
    } else {
      out.append(answer);
    }
    out.append("\n");
    return;
  }
  const std::string_view sep = f == Format::kTsv ? "\t" : f == Format::kCsv ? "," : ",";
  const bool json = f == Format::kJsonl;
  auto field = [&](std::string_view key, std::string_view value, bool first, bool null) {
    if (!first) out.append(sep);
    if (json) {
      out.append("\"");
      out.append(key);
      out.append("\":");
      if (null) out.append("null");
      else putField(f, out, value);
    } else {
      putField(f, out, value);
    }
  };
  if (json) out.append("{");
  bool first = true;
  if (job.badOnly) {
    field("file", where.file, true, false);
    out.append(json ? ",\"line\":" : sep);
    putLine(out, where);
    first = false;
  }
  field("item", item, first, false);
  field("answer", answer, false, json && answer.empty());
  field("status", status, false, false);
  if (!json || !reason.empty()) field("reason", reason, false, false);
  out.append(json ? "}\n" : f == Format::kCsv ? "\r\n" : "\n");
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

}  // namespace

bool allDigits(const char* text, std::size_t len) {
  std::size_t i = 0;
  for (; i + 8 <= len; i += 8)
    if (!eightDigitsAt(text + i)) return false;
  bool all = true;
  for (; i < len; ++i) all &= isDigit(text[i]);
  return all;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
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
  return joinNames(kSymbologies, [](const Symbology& s) { return s.name; });
}

bool isGs1(const Symbology& s) { return s.checkDigit == nullptr; }

std::string_view commandName(Command c) {
  switch (c) {
    case Command::kCheck: return "check";
    case Command::kComplete: return "complete";
    case Command::kVerify: return "verify";
  }
  return "?";
}

bool parseFormat(std::string_view name, Format& f) {
  constexpr std::pair<std::string_view, Format> kNames[] = {
      {"text", Format::kText}, {"tsv", Format::kTsv}, {"csv", Format::kCsv}, {"jsonl", Format::kJsonl}};
  for (const auto& [n, v] : kNames)
    if (n == name) {
      f = v;
      return true;
    }
  return false;
}

Outcome processItem(const Job& job, std::string_view item, const Where& where, OutBuf& out, Problem& why) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  why = Problem{};
  item = trimBlanks(item);
  why.length = item.size();
  auto reject = [&](Problem::Kind k) {
    why.kind = k;
    putRecord(job, out, where, item, "", Outcome::kInvalid, describeProblem(job, why));
    return Outcome::kInvalid;
  };
  if (item.size() > kMaxItem) return reject(Problem::kTooLong);

  // The text the library sees: the item cleaned up, and NUL-ended.
  char text[kMaxItem + 1];
  std::size_t len = 0;
  if (job.compact) {
    std::string_view s = item;
    if (s.starts_with("\xef\xbb\xbf")) s.remove_prefix(3);
    for (char c : s)
      if (c != ' ' && c != '-' && c != '.') text[len++] = c;
  } else {
    item.copy(text, item.size());
    len = item.size();
  }
  text[len] = '\0';
  why.length = len;

  if (isGs1(sym)) {
    std::string reason;
    const Outcome o = verifyGs1(std::string_view(text, len), reason, why);
    if (o == Outcome::kInvalid) {
      putRecord(job, out, where, item, "", o, describeProblem(job, why));
      return o;
    }
    if (!job.badOnly || o != Outcome::kOk) putRecord(job, out, where, item, "", o, reason);
    return o;
  }

  if (len == 0) return reject(Problem::kEmpty);
  if (!allDigits(text, len)) {
    std::size_t at = 0;
    while (isDigit(text[at])) ++at;
    why.position = at;
    return reject(Problem::kNotDigit);
  }
  const std::size_t code = sym.dataLength + (verify ? 1 : 0);
  if (sym.dataLength != 0 && len != code) return reject(Problem::kLength);
  if (sym.dataLength == 0 && verify && len < 2) return reject(Problem::kTooShort);
  if (!hasPrefix(sym, std::string_view(text, len))) return reject(Problem::kPrefix);

  switch (job.command) {
    case Command::kCheck:
      if (!job.badOnly) putRecord(job, out, where, item, numberText(sym.checkDigit(text)), Outcome::kOk, "");
      return Outcome::kOk;
    case Command::kComplete: {
      if (job.badOnly) return Outcome::kOk;
      std::string answer(text, len);
      answer += numberText(sym.checkDigit(text));
      putRecord(job, out, where, item, answer, Outcome::kOk, "");
      return Outcome::kOk;
    }
    case Command::kVerify: {
      const char given = text[len - 1];
      text[len - 1] = '\0';
      const int32_t expected = sym.checkDigit(text);
      text[len - 1] = given;
      const Outcome o = expected == given - '0' ? Outcome::kOk : Outcome::kBad;
      // The text form prints the code as the library saw it.
      const std::string_view shown = job.format == Format::kText ? std::string_view(text, len) : item;
      if (!job.badOnly || o != Outcome::kOk) putRecord(job, out, where, shown, numberText(expected), o, "");
      return o;
    }
  }
  return Outcome::kInvalid;
}

void putRejected(const Job& job, std::string_view item, const Problem& why, const Where& where, OutBuf& out) {
  std::string_view shown = item;
  std::string cut;
  if (why.kind == Problem::kTooLong) {
    cut = std::string(item.substr(0, 64)) + "...";
    shown = cut;
  }
  putRecord(job, out, where, shown, "", Outcome::kInvalid, describeProblem(job, why));
}

std::string describeProblem(const Job& job, const Problem& why) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  switch (why.kind) {
    case Problem::kEmpty:
      return isGs1(sym) ? "empty item, expected an element string" : "empty item, expected digits";
    case Problem::kNotDigit:
      return "character " + std::to_string(why.position + 1) + " is not a digit";
    case Problem::kLength: {
      const std::size_t want = sym.dataLength + (verify ? 1 : 0);
      return std::to_string(why.length) + (why.length == 1 ? " digit; " : " digits; ") + std::string(sym.name) +
             (verify ? " codes have " : " data has ") + std::to_string(want) +
             (verify ? " (data and check digit)" : "");
    }
    case Problem::kTooShort:
      return "1 digit; a " + std::string(sym.name) + " code needs data and a check digit";
    case Problem::kTooLong:
      return "too long (more than " + std::to_string(kMaxItem) + " bytes)";
    case Problem::kPrefix: {
      std::string p(sym.prefixes);
      for (auto& c : p)
        if (c == ' ') c = '/';
      return std::string(sym.name) + " " + (verify ? "codes" : "data") + " begin with " + p;
    }
    case Problem::kSyntax:
      return "character " + std::to_string(why.position + 1) + ": " + why.detail;
  }
  return "?";
}

std::string problemMessage(const Job& job, std::string_view item, const Problem& why, const Where& where) {
  std::string m = "bcx: ";
  if (where.line != 0 && !where.file.empty()) m += std::string(where.file) + ":" + std::to_string(where.line) + ": ";
  if (why.kind == Problem::kEmpty) return m + describeProblem(job, why);
  return m + quoted(item, why.kind == Problem::kTooLong) + ": " + describeProblem(job, why);
}

}  // namespace bcx::tool
