#include <algorithm>

#include "readers.h"

namespace bcx::gs1 {
namespace {

constexpr char kGs = '\x1d';

}  // namespace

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

}  // namespace bcx::gs1
