// bcx verify gs1: an item in any of the three GS1 syntaxes (bracketed
// element strings, scan data, Digital Link URIs), checked by the GS1
// component (rules/gs1) against every rule of the syntax dictionary.
#pragma once

#include <string>
#include <string_view>

#include "items.h"

namespace bcx::tool {

// kOk (answer: the elements in bracketed form, the text itself or the
// thread's own buffer, valid until the thread's next item), kBad (a rule
// is broken: reason names the AI, the component and the rule), or kInvalid
// (the item does not read as AIs and values: why says where).
Outcome verifyGs1(std::string_view text, std::string_view& answer, std::string& reason, Problem& why);

// How many AIs the dictionary holds, for the help.
std::size_t gs1AiCount();

}  // namespace bcx::tool
