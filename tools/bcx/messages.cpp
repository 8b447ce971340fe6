#include "messages.h"

namespace bcx::tool {

std::string quoted(std::string_view item, bool cut) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string q = "'";
  for (std::size_t i = 0; i < item.size() && i < kShownBytes; ++i) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (c >= 0x20 && c < 0x7f && c != '\'' && c != '\\') {
      q += static_cast<char>(c);
    } else {
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 0xf];
    }
  }
  q += item.size() > kShownBytes || cut ? "'..." : "'";
  return q;
}

std::string describeProblem(const Job& job, const Problem& why) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  switch (why.kind) {
    case Problem::kEmpty: return isGs1(sym) ? "empty item, expected an element string" : "empty item, expected digits";
    case Problem::kNotDigit: return "character " + std::to_string(why.position + 1) + " is not a digit";
    case Problem::kLength: {
      if (sym.anyGtin)
        return std::to_string(why.length) + (why.length == 1 ? " digit; " : " digits; ") + std::string(sym.name) +
               (verify ? " codes have " + gtinLengths(1) + " (data and check digit)" : " data has " + gtinLengths(0));
      const std::size_t want = sym.dataLength + (verify ? 1 : 0);
      return std::to_string(why.length) + (why.length == 1 ? " digit; " : " digits; ") + std::string(sym.name) +
             (verify ? " codes have " : " data has ") + std::to_string(want) +
             (verify ? " (data and check digit)" : "");
    }
    case Problem::kTooShort: return "1 digit; a " + std::string(sym.name) + " code needs data and a check digit";
    case Problem::kTooLong: return "too long (more than " + std::to_string(kMaxItem) + " bytes)";
    case Problem::kPrefix: {
      std::string p(sym.prefixes);
      for (auto& c : p)
        if (c == ' ') c = '/';
      return std::string(sym.name) + " " + (verify ? "codes" : "data") + " begin with " + p;
    }
    case Problem::kReason: return why.detail;
    case Problem::kSyntax: return "character " + std::to_string(why.position + 1) + ": " + why.detail;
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
