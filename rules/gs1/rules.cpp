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
        for (std::string_view p : split(alt, '+')) group.push_back({std::string(p)});
      }
    } else if (a.starts_with("ex=")) {
      for (std::string_view p : split(a.substr(3), ',')) r.excludes.push_back({std::string(p)});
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

std::string named(const AiPattern& p) { return "(" + p.text + ")"; }

std::string named(const std::vector<AiPattern>& group) {
  std::string s;
  for (const auto& p : group) s += (s.empty() ? "" : "+") + named(p);
  return s;
}

}  // namespace

bool AiPattern::matches(std::string_view ai) const {
  if (ai.size() != text.size()) return false;
  for (std::size_t i = 0; i < ai.size(); ++i)
    if (text[i] != ai[i] && text[i] != 'n') return false;
  return true;
}

const EntryRules& rulesOf(const AiEntry& e) {
  static const std::vector<EntryRules> all = [] {
    std::vector<EntryRules> v;
    for (const auto& entry : aiEntries()) v.push_back(readRules(entry.attributes));
    return v;
  }();
  return all[static_cast<std::size_t>(&e - aiEntries().data())];
}

std::string checkAssociations(const Message& m) {
  const std::size_t n = m.size();
  auto ais = [&](std::size_t k) { return m.ai(k); };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (m.ai(i) == m.ai(j) && m.value(i) != m.value(j))
        return "(" + std::string(ais(i)) + ") given twice with different values: " + std::string(m.value(i)) +
               " and " + std::string(m.value(j));
  auto present = [&](const AiPattern& p, std::string_view except) {
    for (std::size_t k = 0; k < n; ++k)
      if (ais(k) != except && p.matches(ais(k))) return ais(k);
    return std::string_view{};
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (m.entry(i) == nullptr) continue;
    const EntryRules& r = rulesOf(*m.entry(i));
    for (const auto& p : r.excludes) {
      const std::string_view other = present(p, ais(i));
      if (!other.empty())
        return "(" + std::string(ais(i)) + ") and (" + std::string(other) + ") may not stand together";
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (m.entry(i) == nullptr) continue;
    const EntryRules& r = rulesOf(*m.entry(i));
    for (const auto& alternatives : r.requires_) {
      bool met = false;
      for (const auto& group : alternatives) {
        bool all = true;
        for (const auto& p : group) all = all && !present(p, {}).empty();
        met = met || all;
      }
      if (met) continue;
      std::string s = "(" + std::string(ais(i)) + ") needs ";
      if (alternatives.size() == 1) return s + named(alternatives[0]);
      s += "one of";
      for (const auto& group : alternatives) s += " " + named(group);
      return s;
    }
  }
  return {};
}

}  // namespace bcx::gs1
