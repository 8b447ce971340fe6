// GS1 element strings in their bracketed form, "(01)09501101530003(17)261231":
// each application identifier (AI) whose data ends in a GS1 check digit
// must have its fixed number of digits and the check digit the library's
// calculator gives; the other AIs are passed through unchecked.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "items.h"

namespace bcx::tool {

struct Gs1CheckedAi {
  std::string_view ai;
  std::size_t digits;     // digits from the start of the data to its check digit, inclusive
  std::size_t maxLength;  // the whole data, with any serial after the check digit
  std::string_view title;
};

// The AIs whose data ends in (or, for 253 and 255, begins with) a check digit.
std::span<const Gs1CheckedAi> gs1CheckedAis();

// kOk, kBad (a check digit is wrong: reason says which), or kInvalid (the
// syntax or a checked AI's length or digits are wrong: why says where).
Outcome verifyGs1(std::string_view text, std::string& reason, Problem& why);

}  // namespace bcx::tool
