// The rules of the package's code formats on a compacted code: which fault a
// code has, if any, and the check character its data gives. Python-free, so
// that the extension's entry points (module.cpp) only convert values.
//
// A code is a run of Unicode code points, already folded and compacted
// (compact.h). Check characters come from the library's calculators and the
// mod-11 component; nothing here sums digits itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bcxpy {

// In the order of the package's exception classes (bcxlib/_codes.py).
enum class Fault : int { None = 0, Format = 1, Length = 2, Checksum = 3, Component = 4 };

// The way a format reads a code.
enum class Rule : uint8_t {
  Fixed,  // data digits and one check digit, of one of a few lengths
  Isbn,   // ISBN-10 (mod 11, check X) or ISBN-13 (an EAN-13 that begins 978 or 979)
  Issn,   // seven digits and a mod-11 check character
  Ismn,   // M and nine digits, or 9790 and nine digits and an EAN-13 check digit
  Gs1,    // GS1 element strings: compacted here, read by bcxlib.gs1_128 (gs1.cpp)
};

// The library's calculator a Fixed format uses; ByLength picks EAN-8's,
// UPC-A's or EAN-13's for their lengths and Standard 2 of 5's (weights 3, 1,
// 3, ... from the last data digit, right for a GTIN of any length) otherwise.
enum class Calculator : uint8_t { Ean8, Ean13, UpcA, Std2Of5, Sscc, Postnet, ByLength };

// A format as bcxlib/_formats.py describes it (taken at import, setFormats).
struct Format {
  char name[16];  // the module's name: "ean13"
  Rule rule;
  char deleted[8];          // separators compact() removes
  uint64_t deletedBits[2];  // the same, as bits of the ASCII codes (set by setFormats)
  bool upper;               // compact() upper-cases (an X check character, ISMN's M)
  bool emptyIsFormat;       // python-stdnum's modules call an empty code a format fault
  uint32_t lengths;         // Fixed: bit n set if n characters (check included) are a code
  char prefixes[16];        // Fixed: three-digit beginnings the code must have, one after another
  Calculator calculator;
};

inline constexpr std::size_t kMaxCheckedLength = 31;  // no format's code is longer

struct Verdict {
  Fault fault;
  char expected;  // the check character the data gives, '\0' where none was reckoned
};

// The verdict on a compacted code of n code points.
Verdict check(const Format& f, const char32_t* code, std::size_t n) noexcept;

// The check character of the data digits of a Fixed, Issn or Isbn format
// (for Isbn: nine digits give ISBN-10's, twelve ISBN-13's): Length or Format
// for data that cannot have one.
Verdict checkCharacter(const Format& f, const char32_t* data, std::size_t n) noexcept;

}  // namespace bcxpy
