#include "gs1.h"

#include <string>

#include "common/text.h"

namespace bcx::tool {
namespace {

constexpr Gs1CheckedAi kCheckedAis[] = {
#define GS1_CHECKED_AI(ai, digits, maxLength, title) {ai, digits, maxLength, title},
#include "gs1_checked_ais.inc"
#undef GS1_CHECKED_AI
};

const Gs1CheckedAi* findChecked(std::string_view ai) {
  for (const auto& a : kCheckedAis)
    if (a.ai == ai) return &a;
  return nullptr;
}

Outcome syntax(Problem& why, std::size_t at, std::string detail) {
  why.kind = Problem::kSyntax;
  why.position = at;
  why.detail = std::move(detail);
  return Outcome::kInvalid;
}

}  // namespace

std::span<const Gs1CheckedAi> gs1CheckedAis() { return kCheckedAis; }

Outcome verifyGs1(std::string_view s, std::string& reason, Problem& why) {
  why.length = s.size();
  if (s.empty()) {
    why.kind = Problem::kEmpty;
    return Outcome::kInvalid;
  }
  Outcome result = Outcome::kOk;
  std::size_t at = 0;
  while (at < s.size()) {
    if (s[at] != '(') return syntax(why, at, "expected '(' and an application identifier");
    const std::size_t aiStart = at + 1;
    std::size_t aiEnd = aiStart;
    while (aiEnd < s.size() && isDigit(s[aiEnd])) ++aiEnd;
    if (aiEnd - aiStart < 2 || aiEnd - aiStart > 4)
      return syntax(why, aiStart, "an application identifier has 2 to 4 digits");
    if (aiEnd == s.size() || s[aiEnd] != ')') return syntax(why, aiEnd, "expected ')' after the application identifier");
    const std::string_view ai = s.substr(aiStart, aiEnd - aiStart);
    const std::size_t dataStart = aiEnd + 1;
    std::size_t dataEnd = dataStart;
    while (dataEnd < s.size() && s[dataEnd] != '(' && s[dataEnd] != ')') ++dataEnd;
    if (dataEnd < s.size() && s[dataEnd] == ')') return syntax(why, dataEnd, "')' without '('");
    if (dataEnd == dataStart) return syntax(why, dataStart, "AI (" + std::string(ai) + ") has no data");
    const std::string_view data = s.substr(dataStart, dataEnd - dataStart);
    if (const Gs1CheckedAi* c = findChecked(ai)) {
      const std::string name = "AI (" + std::string(ai) + ")";
      if (data.size() < c->digits || data.size() > c->maxLength) {
        const std::string want = c->digits == c->maxLength
                                     ? std::to_string(c->digits)
                                     : std::to_string(c->digits) + " to " + std::to_string(c->maxLength);
        return syntax(why, dataStart, name + " has " + std::to_string(data.size()) + " characters of data, not " + want);
      }
      for (std::size_t i = 0; i < c->digits; ++i)
        if (!isDigit(data[i])) return syntax(why, dataStart + i, name + ": character is not a digit");
      // GS1's mod-10 weighs 3 on the digit next to the check digit and
      // alternates 1 and 3 leftwards: the Standard 2 of 5 calculator's sum.
      const std::string digits(data.substr(0, c->digits - 1));
      const int32_t expected = ::bcxGetStd2Of5CheckDigit(digits.c_str());
      const int given = data[c->digits - 1] - '0';
      if (expected != given && result == Outcome::kOk) {
        result = Outcome::kBad;
        reason = name + " check digit " + std::to_string(given) + ", expected " + std::to_string(expected);
      }
    }
    at = dataEnd;
  }
  return result;
}

}  // namespace bcx::tool
