// The content checks the dictionary's components name ("linters"), each as
// GS1 defines it, and the character sets of the components.
#pragma once

#include <string>
#include <string_view>

#include "bcx/gs1.h"
#include "bcx/gs1_ai_table.h"

namespace bcx::gs1 {

// True if the data passes; else false, with why ("month 13").
bool lint(Linter l, std::string_view data, std::string& why);

// True if every character is in the set; else false, with why.
bool inCset(Cset c, std::string_view data, std::string& why);
std::string_view csetName(Cset c);

// The GS1 alphanumeric check character pair of the data (CSET 82, at most
// 97 characters), as two characters.
std::string checkPair(std::string_view data);

// Lookups in the ISO code lists (iso-lists.txt).
bool isIso3166(std::string_view numeric3);
bool isIso3166Alpha2(std::string_view alpha2);
bool isIso4217(std::string_view numeric3);

}  // namespace bcx::gs1
