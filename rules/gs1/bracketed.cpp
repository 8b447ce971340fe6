#include "cset.h"
#include "readers.h"

namespace bcx::gs1 {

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
    if (aiEnd == s.size() || s[aiEnd] != ')') return m.invalid(aiEnd, "expected ')' after the application identifier");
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

}  // namespace bcx::gs1
