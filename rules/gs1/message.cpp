#include "bcx/gs1.h"

namespace bcx::gs1 {

void Message::clear() {
  verdict = Verdict::kOk;
  reason.clear();
  position = 0;
  values_.clear();
  elements_.clear();
}

void Message::invalid(std::size_t at, std::string why) {
  verdict = Verdict::kInvalid;
  position = at;
  reason = std::move(why);
}

void Message::bad(std::string why) {
  if (verdict != Verdict::kOk) return;
  verdict = Verdict::kBad;
  reason = std::move(why);
}

void Message::appendBracketed(std::string& out) const {
  for (std::size_t i = 0; i < size(); ++i) {
    out += '(';
    out += ai(i);
    out += ')';
    std::string_view v = value(i);
    for (std::size_t p; (p = v.find_first_of("()")) != std::string_view::npos; v.remove_prefix(p + 1)) {
      out += v.substr(0, p);
      out += '\\';
      out += v[p];
    }
    out += v;
  }
}

std::string Message::bracketed() const {
  std::string s;
  appendBracketed(s);
  return s;
}

Message check(std::string_view item) {
  Message m;
  check(item, m);
  return m;
}

}  // namespace bcx::gs1
