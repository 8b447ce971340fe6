// The facts of every GS1 application identifier (AI), made at build time
// from ai-dictionary.txt by gen_tables.py: its data components (character
// set, length, optional or not, linters), whether it needs a separator,
// whether it may be a Digital Link attribute, its associations and title.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace bcx::gs1 {

// The character sets of a component: N digits, X CSET 82, Y CSET 39,
// Z CSET 64 (file-safe base64, "=" padding at the end).
enum class Cset : uint8_t { kNumeric, kCset82, kCset39, kCset64 };

// The content checks a component may name. gen_tables.py reads the names
// between the markers: a dictionary linter missing here stops the build.
enum class Linter : uint8_t {
  // linters:begin
  kCsum,            // GS1 mod-10 check digit, the last digit
  kCsumalpha,       // alphanumeric check character pair, the last two
  kKey,             // begins with a GS1 Company Prefix
  kKeyoff1,         // a GS1 Company Prefix after the first digit
  kZero,            // the digit 0
  kNonzero,         // not all zeros
  kNozeroprefix,    // no leading 0
  kHasnondigit,     // at least one non-digit
  kYymmd0,          // a date YYMMDD, day 00 meaning the whole month
  kYymmdd,          // a date YYMMDD
  kYyyymmdd,        // a date YYYYMMDD
  kHhmi,            // a time HHMM
  kHh,              // an hour
  kMi,              // a minute
  kSs,              // a second
  kIso3166,         // an ISO 3166 numeric country code
  kIso3166999,      // the same, or 999
  kIso3166alpha2,   // an ISO 3166 alpha-2 country code
  kIso4217,         // an ISO 4217 numeric currency code
  kIso5218,         // an ISO/IEC 5218 sex code: 0, 1, 2 or 9
  kLatitude,        // a latitude, 10 digits, 0 to 1800000000
  kLongitude,       // a longitude, 10 digits, 0 to 3600000000
  kPcenc,           // valid percent-encoding
  kPieceoftotal,    // piece and total of equal width, 1 <= piece <= total
  kPosinseqslash,   // "position/end", 1 <= position <= end
  kWinding,         // winding direction 0, 1 or 9
  kYesno,           // 0 or 1
  kMediatype,       // an AIDC media type 01-10 or 80-99
  kHyphen,          // hyphens only
  kImporteridx,     // an importer index character
  kPackagetype,     // a PackageTypeCode
  kIban,            // an IBAN with its check digits
  kCouponcode,      // a North American coupon code, AI (8110)
  kCouponposoffer,  // a positive offer file coupon code, AI (8112)
  // linters:end
};

struct Component {
  Cset cset;
  uint8_t minLength;
  uint8_t maxLength;
  bool optional;
  uint8_t linterCount;
  Linter linters[3];
};

struct AiEntry {
  std::string_view first;  // the AI, or the first of its range
  std::string_view last;   // the same, or the last of the range
  bool predefinedLength;   // "*": fixed length, never followed by a separator
  bool dlAttribute;        // "?": may stand in a Digital Link query
  uint16_t index;          // in aiEntries()
  uint16_t firstComponent;
  uint8_t componentCount;
  uint8_t minLength;            // the fewest characters its data may have (the mandatory components')
  uint8_t maxLength;            // the most (all components')
  std::string_view format;      // its components as the dictionary writes them: "N14,csum,keyoff1"
  std::string_view attributes;  // req=, ex=, dlpkey as written
  std::string_view title;
};

namespace table {
#include "gs1_tables.inc"
}  // namespace table

inline std::span<const AiEntry> aiEntries() { return table::kEntries; }

inline std::span<const Component> componentsOf(const AiEntry& e) {
  return std::span<const Component>(table::kComponents).subspan(e.firstComponent, e.componentCount);
}

}  // namespace bcx::gs1
