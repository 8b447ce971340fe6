#include <string>

#include "bcx/gs1.h"
#include "cset.h"
#include "linters.h"
#include "readers.h"

namespace bcx::gs1 {
namespace {

std::string_view formatPart(std::string_view format, std::size_t k) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) at = format.find(' ', at) + 1;
  return format.substr(at, format.find(' ', at) - at);
}

std::string lengths(std::size_t lo, std::size_t hi) {
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

std::string shownValue(std::string_view value) {
  std::string s;
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) {
      s += c;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      s += "\\x";
      s += kHex[u >> 4];
      s += kHex[u & 15];
    }
  }
  return s;
}

std::string checkValue(const AiEntry& entry, std::string_view ai, std::string_view value) {
  std::string why;
  checkValue(entry, ai, value, why);
  return why;
}

bool checkValue(const AiEntry& entry, std::string_view ai, std::string_view value, std::string& out) {
  const auto comps = componentsOf(entry);
  auto reason = [&](std::size_t part, const std::string& why) {
    std::string s = "(" + std::string(ai) + ") " + shownValue(value) + ": ";
    if (comps.size() > 1)
      s += "part " + std::to_string(part + 1) + " (" + std::string(formatPart(entry.format, part)) + "): ";
    out = s + why;
    return false;
  };
  const std::size_t lo = entry.minLength, hi = entry.maxLength;
  if (value.size() < lo || value.size() > hi) {
    std::string s = "(" + std::string(ai) + ") " + shownValue(value) + ": " + std::to_string(value.size()) +
                    (value.size() == 1 ? " character" : " characters") + ", ";
    out = s + (value.size() > hi && lo != hi ? "at most " + std::to_string(hi) : "needs " + lengths(lo, hi));
    return false;
  }
  std::string why;
  std::size_t at = 0;
  for (std::size_t k = 0; k < comps.size(); ++k) {
    const Component& c = comps[k];
    const std::size_t left = value.size() - at;
    if (left == 0 && c.optional) break;
    std::string_view part;
    if (c.minLength == c.maxLength) {
      if (left < c.minLength)
        return reason(k, std::to_string(left) + (left == 1 ? " character" : " characters") + ", needs " +
                             std::to_string(c.minLength));
      part = value.substr(at, c.minLength);
    } else {
      part = value.substr(at);  // only the last component varies
    }
    // The common sets are tested here at once; inCset says what is wrong.
    const bool plainly = c.cset == Cset::kNumeric  ? allDigits(part)
                         : c.cset == Cset::kCset82 ? allInClass(part, kCset82Bit)
                                                   : false;
    if (!plainly && !inCset(c.cset, part, why)) return reason(k, why);
    for (std::size_t l = 0; l < c.linterCount; ++l)
      if (!lint(c.linters[l], part, why)) return reason(k, why);
    at += part.size();
  }
  return true;
}

}  // namespace bcx::gs1
