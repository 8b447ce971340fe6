#include <string>
#include <vector>

#include "cset.h"
#include "readers.h"
#include "rules.h"

namespace bcx::gs1 {
namespace {

struct Piece {
  std::string_view text;
  std::size_t offset;  // in the item
};

std::vector<Piece> split(std::string_view s, std::size_t offset, char sep) {
  std::vector<Piece> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = s.find(sep, at);
    parts.push_back({s.substr(at, end - at), offset + at});
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends the percent-decoded piece to the message's last element; false
// (with the message invalid) for a '%' without two hex digits.
bool appendDecoded(const Piece& p, Message& m) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    if (p.text[i] != '%') continue;
    const int hi = i + 1 < p.text.size() ? hexValue(p.text[i + 1]) : -1;
    const int lo = i + 2 < p.text.size() ? hexValue(p.text[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      m.invalid(p.offset + i, "'%' without two hex digits");
      return false;
    }
    m.appendToLast(p.text.substr(run, i - run));
    m.appendToLast(static_cast<char>(hi * 16 + lo));
    i += 2;
    run = i + 1;
  }
  m.appendToLast(p.text.substr(run));
  return true;
}

const AiEntry* pathAi(std::string_view segment) {
  return segment.size() >= 2 && segment.size() <= 4 && allDigits(segment) ? findAi(segment) : nullptr;
}

std::string orders(const EntryRules& r) {
  std::string s;
  for (const auto& o : r.qualifierOrders) {
    if (!s.empty()) s += ", or";
    for (const auto& q : o) s += " (" + q + ")";
  }
  return s;
}

// The qualifiers after a primary key must keep the order of one of its
// dlpkey= sequences, each at most once.
void checkQualifiers(std::string_view key, const EntryRules& r, const std::vector<std::string_view>& qualifiers,
                     Message& m) {
  if (qualifiers.empty()) return;
  if (r.qualifierOrders.empty())
    return m.bad("(" + std::string(qualifiers[0]) + ") may not follow (" + std::string(key) +
                 ") in a Digital Link path: (" + std::string(key) + ") takes no qualifiers");
  bool anyOrder = false;
  for (const auto& order : r.qualifierOrders) {
    std::size_t next = 0;
    bool fits = true;
    for (std::string_view q : qualifiers) {
      while (next < order.size() && order[next] != q) ++next;
      if (next == order.size()) {
        fits = false;
        break;
      }
      ++next;
    }
    anyOrder = anyOrder || fits;
  }
  if (anyOrder) return;
  for (std::string_view q : qualifiers) {
    bool known = false;
    for (const auto& order : r.qualifierOrders)
      for (const auto& o : order) known = known || o == q;
    if (!known)
      return m.bad("(" + std::string(q) + ") is not a qualifier of (" + std::string(key) +
                   ") in a Digital Link path; its qualifiers are" + orders(r));
  }
  m.bad("the qualifiers of (" + std::string(key) + ") in a Digital Link path go in the order" + orders(r));
}

}  // namespace

void readDigitalLink(std::string_view s, Message& m) {
  m.syntax = Syntax::kDigitalLink;
  const std::size_t hostStart = s.find("://") + 3;
  std::string_view uri = s.substr(0, s.find('#', hostStart));
  const std::size_t q = uri.find('?', hostStart);
  const std::string_view path = uri.substr(0, q);
  const std::size_t slash = path.find('/', hostStart);
  if (slash == hostStart) return m.invalid(hostStart, "no host in the URI");
  if (slash == std::string_view::npos) return m.invalid(path.size(), "no path after the host");
  std::vector<Piece> segments = split(path.substr(slash + 1), slash + 1, '/');
  if (segments.size() > 1 && segments.back().text.empty()) segments.pop_back();  // a final '/'

  // The AI and value pairs end the path; the stem before them may be anything.
  std::size_t start = segments.size();
  while (start >= 2 && pathAi(segments[start - 2].text) != nullptr) start -= 2;
  std::size_t key = start;
  while (key < segments.size() && !rulesOf(*pathAi(segments[key].text)).primaryKey) key += 2;
  if (key >= segments.size()) return m.invalid(path.size(), "no GS1 primary key and value end the Digital Link path");

  std::vector<std::string_view> qualifiers;
  for (std::size_t i = key; i < segments.size(); i += 2) {
    const Piece& ai = segments[i];
    const Piece& value = segments[i + 1];
    if (value.text.empty()) return m.invalid(value.offset, "(" + std::string(ai.text) + ") has no value in the path");
    m.addElement(ai.text, pathAi(ai.text));
    if (!appendDecoded(value, m)) return;
    if (i > key) qualifiers.push_back(ai.text);
  }
  const std::string_view keyAi = segments[key].text;
  checkQualifiers(keyAi, rulesOf(*pathAi(keyAi)), qualifiers, m);

  if (q == std::string_view::npos) return;
  for (const Piece& param : split(uri.substr(q + 1), q + 1, '&')) {
    const std::size_t eq = param.text.find('=');
    const std::string_view name = param.text.substr(0, eq);
    const AiEntry* entry = pathAi(name);
    if (entry == nullptr) continue;  // not an AI: another application's parameter
    if (eq == std::string_view::npos || eq + 1 == param.text.size())
      return m.invalid(param.offset, "(" + std::string(name) + ") has no value in the query");
    m.addElement(name, entry);
    if (!appendDecoded({param.text.substr(eq + 1), param.offset + eq + 1}, m)) return;
    if (!entry->dlAttribute)
      m.bad("(" + std::string(name) + ") may not be a Digital Link query attribute" +
            (rulesOf(*entry).primaryKey ? ": it is a primary key" : ": it belongs in the path"));
  }
}

}  // namespace bcx::gs1
