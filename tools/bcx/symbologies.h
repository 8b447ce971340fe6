// The symbologies of check, complete and verify, and the names operators
// use for them. Every check digit comes from the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bcxlib.h"

namespace bcx::tool {

using CheckFn = decltype(&::bcxGetEan13CheckDigit);

struct Symbology {
  std::string_view name;             // as typed on the command line, lower case
  std::string_view title;            // as printed in the help
  std::size_t dataLength;            // data digits; 0 = any number of at least one
  bool checkInCode;                  // the check digit ends the printed code (not for the add-ons)
  CheckFn checkDigit;                // the library's calculator; null for gs1
  std::string_view example;          // data for the help
  std::string_view prefixes;         // data must begin with one of these ("978 979"); empty = any
  std::string_view computedBy = {};  // for an alias, the symbology whose calculator answers
  bool checkX = false;               // mod 11: a check value of 10 is written X (x accepted on input)
  bool anyGtin = false;              // data of any GTIN length, answered as the GTIN of its length
};

// Every symbology, in the order the help lists them.
std::span<const Symbology> symbologies();
// The symbology of that name, compared case-insensitively; nullptr if none.
const Symbology* findSymbology(std::string_view name);
// "ean8 ean13 ..." for messages.
std::string symbologyNames();
// GS1 element strings (verify only) have their own checker.
bool isGs1(const Symbology& s);
// For a symbology that takes any GTIN: the GTIN of data of that length
// (7, 11, 12 or 13 digits); nullptr for any other length.
const Symbology* gtinOfLength(std::size_t dataLength);
// "8, 12, 13 or 14" for messages: the code lengths gtin takes.
std::string gtinLengths(std::size_t extra);

// The check value v as printed: a digit, X for 10 where the symbology
// writes it so, decimal otherwise.
std::string checkText(const Symbology& sym, int32_t v);
// The check value a given check character stands for; -1 for none.
int32_t givenCheck(const Symbology& sym, char c);

// True if digits begin with one of the symbology's prefixes, or it has none.
bool hasPrefix(const Symbology& sym, std::string_view digits);

}  // namespace bcx::tool
