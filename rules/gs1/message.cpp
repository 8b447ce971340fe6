#include "bcx/gs1.h"

namespace bcx::gs1 {

void Message::clear() {
  verdict = Verdict::kOk;
  reason.clear();
  position = 0;
  values_.clear();
  elements_.clear();
}

void Message::addElement(std::string_view ai, const AiEntry* entry) {
  Element e{};
  e.aiLength = static_cast<uint8_t>(ai.copy(e.ai, sizeof e.ai));
  e.valueOffset = static_cast<uint32_t>(values_.size());
  e.valueLength = 0;
  e.entry = entry;
  elements_.push_back(e);
}

void Message::appendToLast(std::string_view piece) {
  values_.append(piece);
  elements_.back().valueLength += static_cast<uint32_t>(piece.size());
}

void Message::appendToLast(char c) {
  values_.push_back(c);
  ++elements_.back().valueLength;
}

void Message::add(std::string_view ai, const AiEntry* entry, std::string_view value) {
  addElement(ai, entry);
  appendToLast(value);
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
    for (char c : value(i)) {
      if (c == '(' || c == ')') out += '\\';
      out += c;
    }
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
