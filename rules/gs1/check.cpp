#include "readers.h"
#include "rules.h"

namespace bcx::gs1 {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

void check(std::string_view item, Message& m) {
  m.clear();
  if (item.empty()) return m.invalid(0, "empty item, expected an element string");
  if (item[0] == '(') readBracketed(item, m);
  else if (item[0] == ']') readScanData(item, m);
  else if (startsWithNoCase(item, "http://") || startsWithNoCase(item, "https://")) readDigitalLink(item, m);
  else
    return m.invalid(0,
                     "expected '(' and an AI (bracketed), ']' and a symbology identifier (scan data), "
                     "or http:// or https:// (a Digital Link URI)");
  if (m.verdict == Verdict::kInvalid) return;
  std::string why;  // filled only when a rule breaks
  for (std::size_t i = 0; i < m.size() && m.verdict == Verdict::kOk; ++i) {
    if (m.entry(i) == nullptr) {
      m.bad("(" + std::string(m.ai(i)) + ") is not a GS1 application identifier");
      break;
    }
    if (!checkValue(*m.entry(i), m.ai(i), m.value(i), why)) m.bad(std::move(why));
  }
  if (m.verdict != Verdict::kOk) return;
  if (!checkAssociations(m, why)) m.bad(std::move(why));
}

}  // namespace bcx::gs1
