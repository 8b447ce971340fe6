#include "rules.h"

#include <cstddef>

namespace bcx::gs1 {
namespace {

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = s.find(sep, at);
    parts.push_back(s.substr(at, end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

EntryRules readRules(std::string_view attributes) {
  EntryRules r;
  for (std::string_view a : split(attributes, ' ')) {
    if (a.empty()) continue;
    if (a.starts_with("req=")) {
      auto& alternatives = r.requires_.emplace_back();
      for (std::string_view alt : split(a.substr(4), ',')) {
        auto& group = alternatives.emplace_back();
        for (std::string_view p : split(alt, '+')) group.emplace_back(p);
      }
    } else if (a.starts_with("ex=")) {
      for (std::string_view p : split(a.substr(3), ',')) r.excludes.emplace_back(p);
    } else if (a == "dlpkey") {
      r.primaryKey = true;
    } else if (a.starts_with("dlpkey=")) {
      r.primaryKey = true;
      for (std::string_view order : split(a.substr(7), '|')) {
        auto& o = r.qualifierOrders.emplace_back();
        for (std::string_view q : split(order, ',')) o.emplace_back(q);
      }
    }
  }
  return r;
}

bool fail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

std::string named(const AiPattern& p) { return "(" + p.text() + ")"; }

std::string named(const std::vector<AiPattern>& group) {
  std::string s;
  for (const auto& p : group) s += (s.empty() ? "" : "+") + named(p);
  return s;
}

}  // namespace

AiPattern::AiPattern(std::string_view pattern) : length(static_cast<uint8_t>(pattern.size())) {
  bool wild = false;
  unsigned lo = 0, hi = 0;
  for (char c : pattern) {
    // A digit after an "n" would make no range; the table test holds every
    // pattern of the dictionary to the form.
    wild = wild || c == 'n';
    lo = lo * 10 + (wild ? 0 : static_cast<unsigned>(c - '0'));
    hi = hi * 10 + (wild ? 9 : static_cast<unsigned>(c - '0'));
  }
  low = static_cast<uint16_t>(lo);
  high = static_cast<uint16_t>(hi);
}

std::string AiPattern::text() const {
  std::string lo = std::to_string(low), hi = std::to_string(high);
  lo.insert(0, length - lo.size(), '0');
  hi.insert(0, length - hi.size(), '0');
  std::size_t same = 0;
  while (same < lo.size() && lo[same] == hi[same]) ++same;
  return lo.substr(0, same) + std::string(lo.size() - same, 'n');
}

bool AiPattern::matches(std::string_view ai) const {
  unsigned code = 0;
  for (char c : ai) {
    if (c < '0' || c > '9') return false;
    code = code * 10 + static_cast<unsigned>(c - '0');
  }
  return matches(code, ai.size());
}

const std::vector<EntryRules> kEntryRules = [] {
  std::vector<EntryRules> v;
  for (const auto& entry : aiEntries()) v.push_back(readRules(entry.attributes));
  return v;
}();

bool checkAssociations(const Message& m, std::string& why) {
  const std::size_t n = m.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (m.aiCode(i) == m.aiCode(j) && m.ai(i).size() == m.ai(j).size() && m.value(i) != m.value(j))
        return fail(why, "(" + std::string(m.ai(i)) + ") given twice with different values: " +
                             std::string(m.value(i)) + " and " + std::string(m.value(j)));
  // The element an AI pattern matches, other than the AI itself; n if none.
  auto present = [&](const AiPattern& p, std::size_t self) {
    for (std::size_t k = 0; k < n; ++k)
      if (p.matches(m.aiCode(k), m.ai(k).size()) && (self == n || m.ai(k) != m.ai(self))) return k;
    return n;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (m.entry(i) == nullptr) continue;
    for (const auto& p : rulesOf(*m.entry(i)).excludes) {
      const std::size_t other = present(p, i);
      if (other != n)
        return fail(why,
                    "(" + std::string(m.ai(i)) + ") and (" + std::string(m.ai(other)) + ") may not stand together");
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (m.entry(i) == nullptr) continue;
    for (const auto& alternatives : rulesOf(*m.entry(i)).requires_) {
      bool met = false;
      for (std::size_t g = 0; g < alternatives.size() && !met; ++g) {
        bool all = true;
        for (const auto& p : alternatives[g]) all = all && present(p, n) != n;
        met = all;
      }
      if (met) continue;
      std::string s = "(" + std::string(m.ai(i)) + ") needs ";
      if (alternatives.size() == 1) return fail(why, s + named(alternatives[0]));
      s += "one of";
      for (const auto& group : alternatives) s += " " + named(group);
      return fail(why, s);
    }
  }
  return true;
}

}  // namespace bcx::gs1
