// bcx convert: a code turned into another form that catalogues use, after
// its check character is verified.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "items.h"

namespace bcx::tool {

struct Conversion {
  std::string_view name;     // the FORM on the command line
  std::string_view takes;    // what it converts, for the help
  std::string_view example;  // an item, for the help
};

// Every form, in the order the help lists them.
std::span<const Conversion> conversions();
// The form of that name, compared case-insensitively; nullptr if none.
const Conversion* findConversion(std::string_view name);
// "gtin14 isbn13 ..." for messages.
std::string conversionNames();

// The code text[0, len) (screened for length only, NUL-ended) in the job's
// form, or false with the reason in why (Problem::kReason or another kind).
bool convertCode(const Conversion& form, const char* text, std::size_t len, std::string& answer, Problem& why);

}  // namespace bcx::tool
