#include "readers.h"

#include "cset.h"
#include "rules.h"

namespace bcx::gs1 {
namespace {

constexpr char kGs = '\x1d';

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

void readBracketed(std::string_view s, Message& m) {
  m.syntax = Syntax::kBracketed;
  m.holdText(s);
  std::size_t at = 0;
  while (at < s.size()) {
    if (s[at] != '(') return m.invalid(at, "expected '(' and an application identifier");
    const std::size_t aiStart = at + 1;
    std::size_t aiEnd = aiStart;
    unsigned code = 0;
    for (; aiEnd < s.size() && isDigitChar(s[aiEnd]) && aiEnd - aiStart <= 4; ++aiEnd)
      code = code * 10 + static_cast<unsigned>(s[aiEnd] - '0');
    if (aiEnd - aiStart < 2 || aiEnd - aiStart > 4)
      return m.invalid(aiStart, "an application identifier has 2 to 4 digits");
    if (aiEnd == s.size() || s[aiEnd] != ')')
      return m.invalid(aiEnd, "expected ')' after the application identifier");
    const std::string_view ai = s.substr(aiStart, aiEnd - aiStart);
    const AiEntry* entry = findAi(code, ai.size());
    const std::size_t dataStart = aiEnd + 1;
    std::size_t i = dataStart;
    bool escaped = false;
    for (;;) {
      i = findBracketByte(s, i);
      if (i == s.size() || s[i] == '(') break;
      if (s[i] == ')') return m.invalid(i, "')' without '(' (data writes it \\))");
      // A backslash escapes a bracket after it, and is data before anything else.
      const bool escape = i + 1 < s.size() && (s[i + 1] == '(' || s[i + 1] == ')');
      escaped = escaped || escape;
      i += escape ? 2 : 1;
    }
    if (i == dataStart) return m.invalid(dataStart, "(" + std::string(ai) + ") has no data");
    if (!escaped) {
      m.addHeld(ai, entry, dataStart, i - dataStart);
    } else {
      m.addElement(ai, entry);
      for (std::size_t k = dataStart; k < i; ++k) {
        if (s[k] == '\\' && k + 1 < i && (s[k + 1] == '(' || s[k + 1] == ')')) ++k;
        m.appendToLast(s[k]);
      }
    }
    at = i;
  }
}

void readScanData(std::string_view s, Message& m) {
  m.syntax = Syntax::kScanData;
  constexpr std::string_view kIdentifiers[] = {"]C1", "]e0", "]d2", "]Q3", "]J1"};
  bool known = false;
  for (auto id : kIdentifiers) known = known || s.starts_with(id);
  if (!known)
    return m.invalid(0, "symbology identifier " + shownValue(s.substr(0, 3)) +
                            " does not carry GS1 element strings (]C1 ]e0 ]d2 ]Q3 ]J1 do)");
  std::size_t at = 3;
  if (at == s.size()) return m.invalid(at, "no element strings after the symbology identifier");
  while (at < s.size()) {
    const AiEntry* entry = nullptr;
    std::size_t len = 2;
    for (; len <= 4 && entry == nullptr; ++len)
      if (at + len <= s.size()) entry = findAi(s.substr(at, len));
    --len;
    if (entry == nullptr) return m.invalid(at, "no application identifier begins here");
    const std::string_view ai = s.substr(at, len);
    at += len;
    std::size_t end;
    if (entry->predefinedLength) {
      end = std::min(s.size(), at + entry->maxLength);
      const std::size_t gs = s.find(kGs, at);
      if (gs < end) end = gs;  // a short field: its check names the length
    } else {
      end = std::min(s.find(kGs, at), s.size());
    }
    const std::string_view data = s.substr(at, end - at);
    if (data.empty()) return m.invalid(at, "(" + std::string(ai) + ") has no data");
    m.add(ai, entry, data);
    if (!entry->predefinedLength && data.size() > entry->maxLength)
      m.bad("(" + std::string(ai) + ") " + shownValue(data) + ": " + std::to_string(data.size()) +
            " characters, at most " + std::to_string(entry->maxLength) +
            ": a GS (0x1D) must end a variable-length field that is not last");
    at = end;
    if (at < s.size() && s[at] == kGs) {
      ++at;  // after a variable-length field, or allowed after a fixed one
      if (at == s.size()) return m.invalid(at - 1, "GS (0x1D) at the end, after the last field");
    }
  }
}

void check(std::string_view item, Message& m) {
  m.clear();
  if (item.empty()) return m.invalid(0, "empty item, expected an element string");
  if (item[0] == '(') readBracketed(item, m);
  else if (item[0] == ']') readScanData(item, m);
  else if (startsWithNoCase(item, "http://") || startsWithNoCase(item, "https://")) readDigitalLink(item, m);
  else
    return m.invalid(0, "expected '(' and an AI (bracketed), ']' and a symbology identifier (scan data), "
                        "or http:// or https:// (a Digital Link URI)");
  if (m.verdict == Verdict::kInvalid) return;
  thread_local std::string why;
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
