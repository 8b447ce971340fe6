#include "linters.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

#include "check/check_digits.h"
#include "cset.h"

namespace bcx::gs1 {
namespace {

// "'#'" for a printable character, "byte 0x1D" for any other.
std::string shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7f) return std::string("'") + c + "'";
  constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

bool fail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

bool needDigits(std::string_view d, std::size_t n, std::string_view what, std::string& why) {
  if (d.size() != n || !allDigits(d))
    return fail(why, std::string(what) + " needs " + std::to_string(n) + " digits, not \"" + std::string(d) + "\"");
  return true;
}

// Days in a month; leap years as the caller reckons them.
int daysIn(int month, bool leap) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool monthAndDay(int month, int day, bool leap, bool dayZeroAllowed, std::string& why) {
  if (month < 1 || month > 12) return fail(why, "month " + std::to_string(month));
  if (day == 0 && dayZeroAllowed) return true;
  if (day < 1 || day > daysIn(month, leap)) {
    std::string m = month < 10 ? "0" + std::to_string(month) : std::to_string(month);
    std::string text = "day " + std::to_string(day) + " in month " + m;
    if (month == 2 && day == 29) text += " of a year that is not a leap year";
    return fail(why, text);
  }
  return true;
}

// A six-digit date YYMMDD. The two-digit year's century is the one GS1's
// sliding window picks; within any hundred years but those holding 2100,
// the year is a leap year just when YY is a multiple of 4.
bool yymmdd(std::string_view d, bool dayZero, std::string& why) {
  if (!needDigits(d, 6, "a date YYMMDD", why)) return false;
  return monthAndDay(twoDigits(d, 2), twoDigits(d, 4), twoDigits(d, 0) % 4 == 0, dayZero, why);
}

bool yyyymmdd(std::string_view d, std::string& why) {
  if (!needDigits(d, 8, "a date YYYYMMDD", why)) return false;
  const int year = twoDigits(d, 0) * 100 + twoDigits(d, 2);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return monthAndDay(twoDigits(d, 4), twoDigits(d, 6), leap, false, why);
}

bool inRange(std::string_view d, std::string_view what, int high, std::string& why) {
  if (!needDigits(d, 2, what, why)) return false;
  const int v = twoDigits(d, 0);
  if (v > high) return fail(why, std::string(what) + " " + std::string(d));
  return true;
}

bool gcp(std::string_view d, std::string& why) {
  // The shortest GS1 Company Prefix has 4 digits; without GS1's register
  // of prefixes that is what can be checked.
  constexpr std::size_t kMinGcp = 4;
  if (d.size() < kMinGcp) return fail(why, "too short for a GS1 Company Prefix (4 digits)");
  for (std::size_t i = 0; i < kMinGcp; ++i)
    if (!isDigitChar(d[i]))
      return fail(why,
                  "no GS1 Company Prefix: character " + std::to_string(i + 1) + " " + shown(d[i]) + " is not a digit");
  return true;
}

// The GS1 mod-10 check digit of the digits before the last, from the
// library's calculator: weight 3 on the digit next to the check digit and
// 1 and 3 alternating leftwards, which is Standard 2 of 5's weighting.
bool csum(std::string_view d, std::string& why) {
  if (d.size() < 2) return fail(why, "too short for a check digit");
  if (!allDigits(d)) return fail(why, "a check digit needs digits");
  const int32_t expected = check::std2of5(d.data(), digits::Counted{d.data() + d.size() - 1});
  const int given = d.back() - '0';
  if (expected != given)
    return fail(why, "check digit " + std::to_string(given) + ", expected " + std::to_string(expected));
  return true;
}

constexpr std::size_t kMaxPairData = 97;

constexpr std::array<uint16_t, kMaxPairData> kPrimes = [] {
  std::array<uint16_t, kMaxPairData> p{};
  std::size_t n = 0;
  for (uint16_t v = 2; n < p.size(); ++v) {
    bool prime = true;
    for (uint16_t q = 2; q * q <= v && prime; ++q) prime = v % q != 0;
    if (prime) p[n++] = v;
  }
  return p;
}();

bool csumalpha(std::string_view d, std::string& why) {
  if (d.size() < 2) return fail(why, "too short for a check character pair");
  if (d.size() - 2 > kMaxPairData) return fail(why, "too long for a check character pair");
  const std::string_view pair = d.substr(d.size() - 2);
  for (char c : pair)
    if (kCset32Chars.find(c) == std::string_view::npos)
      return fail(why, "check character " + shown(c) + " is not in CSET 32");
  const std::string expected = checkPair(d.substr(0, d.size() - 2));
  if (expected.empty()) return fail(why, "a character is not in CSET 82");
  if (pair != expected) return fail(why, "check characters " + std::string(pair) + ", expected " + expected);
  return true;
}

template <std::size_t N>
constexpr std::bitset<N> codeSet(std::span<const std::string_view> codes, int (*index)(std::string_view)) {
  std::bitset<N> s;
  for (auto c : codes) s.set(static_cast<std::size_t>(index(c)));
  return s;
}

int numericIndex(std::string_view c) { return (c[0] - '0') * 100 + (c[1] - '0') * 10 + (c[2] - '0'); }
int alphaIndex(std::string_view c) { return (c[0] - 'A') * 26 + (c[1] - 'A'); }

bool isNumeric3(std::string_view c) { return c.size() == 3 && allDigits(c); }
bool isUpper2(std::string_view c) { return c.size() == 2 && c[0] >= 'A' && c[0] <= 'Z' && c[1] >= 'A' && c[1] <= 'Z'; }

bool pcenc(std::string_view d, std::string& why) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  for (std::size_t i = 0; i < d.size(); ++i)
    if (d[i] == '%' && (i + 2 >= d.size() || !hex(d[i + 1]) || !hex(d[i + 2])))
      return fail(why, "'%' at character " + std::to_string(i + 1) + " is not followed by two hex digits");
  return true;
}

bool pieceOfTotal(std::string_view d, std::string& why) {
  if (d.empty() || d.size() % 2 != 0) return fail(why, "piece and total need an even number of digits");
  if (!allDigits(d)) return fail(why, "piece and total need digits");
  const std::string_view piece = d.substr(0, d.size() / 2), total = d.substr(d.size() / 2);
  auto zero = [](std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; };
  if (zero(piece)) return fail(why, "piece number " + std::string(piece) + " is zero");
  if (zero(total)) return fail(why, "total " + std::string(total) + " is zero");
  if (piece > total) return fail(why, "piece " + std::string(piece) + " exceeds total " + std::string(total));
  return true;
}

bool posInSeqSlash(std::string_view d, std::string& why) {
  const std::size_t slash = d.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == d.size() || !allDigits(d.substr(0, slash)) ||
      !allDigits(d.substr(slash + 1)))
    return fail(why, "expected position/end, not \"" + std::string(d) + "\"");
  const std::string_view pos = d.substr(0, slash), end = d.substr(slash + 1);
  if (pos[0] == '0') return fail(why, "position " + std::string(pos) + " is zero or begins with 0");
  if (end[0] == '0') return fail(why, "end " + std::string(end) + " is zero or begins with 0");
  if (pos.size() > end.size() || (pos.size() == end.size() && pos > end))
    return fail(why, "position " + std::string(pos) + " exceeds end " + std::string(end));
  return true;
}

bool oneOf(std::string_view d, std::string_view allowed, std::string_view what, std::string& why) {
  if (d.size() != 1 || allowed.find(d[0]) == std::string_view::npos)
    return fail(why, std::string(what) + " \"" + std::string(d) + "\" is not one of " + std::string(allowed));
  return true;
}

bool importerIndex(std::string_view d, std::string& why) {
  if (d.size() != 1) return fail(why, "an importer index is one character");
  if ((kCharClass[static_cast<unsigned char>(d[0])] & kCset64Bit) == 0)
    return fail(why, "importer index " + shown(d[0]) + " is not a digit, letter, '-' or '_'");
  return true;
}

constexpr std::string_view kPackageTypes[] = {
#include "package_types.inc"
};

bool packageType(std::string_view d, std::string& why) {
  if (!std::binary_search(std::begin(kPackageTypes), std::end(kPackageTypes), d))
    return fail(why, "package type \"" + std::string(d) + "\" is not a PackageTypeCode");
  return true;
}

bool iban(std::string_view d, std::string& why) {
  if (d.size() <= 10) return fail(why, "too short for an IBAN");
  if (!isIso3166Alpha2(d.substr(0, 2)))
    return fail(why, "IBAN country \"" + std::string(d.substr(0, 2)) + "\" is not an ISO 3166 alpha-2 code");
  // Mod 97 of the digits, letters as 10 to 35, the first four characters
  // moved to the end: 1 for a right IBAN.
  unsigned sum = 0;
  for (std::size_t k = 0; k < d.size(); ++k) {
    const char c = d[(k + 4) % d.size()];
    if (c >= '0' && c <= '9') sum = (sum * 10 + static_cast<unsigned>(c - '0')) % 97;
    else if (c >= 'A' && c <= 'Z') sum = (sum * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97;
    else return fail(why, "IBAN character " + shown(c) + " is not a digit or capital letter");
  }
  if (sum != 1) return fail(why, "IBAN check digits " + std::string(d.substr(2, 2)) + " are wrong");
  return true;
}

// A reader of the coupon codes' fields, each a run of digits, some led by a
// variable length indicator (VLI) digit.
struct CouponReader {
  std::string_view d;
  std::size_t at = 0;
  std::string& why;

  bool more() const { return at < d.size(); }
  char peek() const { return d[at]; }
  // One digit, which must be in allowed.
  bool digit(std::string_view field, std::string_view allowed, char& got) {
    if (!more()) return fail(why, "no " + std::string(field));
    got = d[at++];
    if (allowed.find(got) == std::string_view::npos)
      return fail(why, std::string(field) + " " + got + " is not one of " + std::string(allowed));
    return true;
  }
  bool skip(std::string_view field, std::size_t n) {
    if (d.size() - at < n)
      return fail(why,
                  std::string(field) + " needs " + std::to_string(n) + " digits, has " + std::to_string(d.size() - at));
    at += n;
    return true;
  }
  // A VLI from allowed, then that many digits plus extra.
  bool vliField(std::string_view field, std::string_view allowed, std::size_t extra, bool isGcp) {
    char v;
    if (!digit(std::string(field) + " length indicator", allowed, v)) return false;
    const std::size_t n = static_cast<std::size_t>(v - '0') + extra;
    const std::size_t start = at;
    if (!skip(field, n)) return false;
    if (isGcp && n > 0) {
      std::string inner;
      if (!gcp(d.substr(start, n), inner)) return fail(why, std::string(field) + ": " + inner);
    }
    return true;
  }
  bool date(std::string_view field, std::string& date6) {
    const std::size_t start = at;
    if (!skip(field, 6)) return false;
    date6 = std::string(d.substr(start, 6));
    std::string inner;
    if (!yymmdd(date6, false, inner)) return fail(why, std::string(field) + ": " + inner);
    return true;
  }
};

// AI (8110): the North American coupon code.
bool couponCode(std::string_view d, std::string& why) {
  if (!allDigits(d)) return fail(why, "a coupon code is all digits");
  CouponReader r{d, 0, why};
  char c;
  if (!r.vliField("company prefix", "0123456", 6, true) || !r.skip("offer code", 6) ||
      !r.vliField("save value", "12345", 0, false) || !r.vliField("1st purchase requirement", "12345", 0, false) ||
      !r.digit("1st purchase requirement code", "012349", c) || !r.skip("1st purchase family code", 3))
    return false;
  if (r.more() && r.peek() == '1') {  // additional rules and 2nd purchase
    ++r.at;
    if (!r.digit("additional purchase rules code", "0123", c) ||
        !r.vliField("2nd purchase requirement", "12345", 0, false) ||
        !r.digit("2nd purchase requirement code", "012349", c) || !r.skip("2nd purchase family code", 3))
      return false;
    if (r.more() && r.peek() == '9') {
      ++r.at;  // no company prefix: the first purchase's applies
    } else if (!r.vliField("2nd purchase company prefix", "0123456", 6, true)) {
      return false;
    }
  }
  if (r.more() && r.peek() == '2') {  // 3rd purchase
    ++r.at;
    if (!r.vliField("3rd purchase requirement", "12345", 0, false) ||
        !r.digit("3rd purchase requirement code", "012349", c) || !r.skip("3rd purchase family code", 3))
      return false;
    if (r.more() && r.peek() == '9') {
      ++r.at;
    } else if (!r.vliField("3rd purchase company prefix", "0123456", 6, true)) {
      return false;
    }
  }
  std::string expiry, start;
  if (r.more() && r.peek() == '3') {
    ++r.at;
    if (!r.date("expiration date", expiry)) return false;
  }
  if (r.more() && r.peek() == '4') {
    ++r.at;
    if (!r.date("start date", start)) return false;
    if (!expiry.empty() && start > expiry)
      return fail(why, "expiration date " + expiry + " before start date " + start);
  }
  if (r.more() && r.peek() == '5') {
    ++r.at;
    if (!r.vliField("serial number", "0123456789", 6, false)) return false;
  }
  if (r.more() && r.peek() == '6') {
    ++r.at;
    if (!r.vliField("retailer company prefix or GLN", "1234567", 6, true)) return false;
  }
  if (r.more() && r.peek() == '9') {
    ++r.at;
    if (!r.digit("save value code", "01256", c) || !r.digit("save value applies to item", "012", c) ||
        !r.digit("store coupon flag", "0123456789", c) || !r.digit("don't multiply flag", "01", c))
      return false;
  }
  if (r.more()) return fail(why, "data after the last field, from character " + std::to_string(r.at + 1));
  return true;
}

// AI (8112): the positive offer file coupon code.
bool couponPosOffer(std::string_view d, std::string& why) {
  if (!allDigits(d)) return fail(why, "a coupon code is all digits");
  CouponReader r{d, 0, why};
  char c;
  if (!r.digit("format code", "01", c) || !r.vliField("funder ID", "0123456", 6, false) || !r.skip("offer code", 6) ||
      !r.vliField("serial number", "0123456789", 6, false))
    return false;
  if (r.more()) return fail(why, "data after the serial number, from character " + std::to_string(r.at + 1));
  return true;
}

}  // namespace

std::string checkPair(std::string_view data) {
  if (data.size() > kMaxPairData) return {};
  unsigned sum = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::size_t v = kCset82Chars.find(data[i]);
    if (v == std::string_view::npos) return {};
    // The last character weighs 2, the one before it 3, and so on up the primes.
    sum += static_cast<unsigned>(v) * kPrimes[data.size() - 1 - i];
  }
  sum %= 1021;
  return {kCset32Chars[sum >> 5], kCset32Chars[sum & 31]};
}

bool isIso3166(std::string_view c) {
  static const auto set = codeSet<1000>(table::kIso3166Codes, numericIndex);
  return isNumeric3(c) && set.test(static_cast<std::size_t>(numericIndex(c)));
}

bool isIso3166Alpha2(std::string_view c) {
  static const auto set = codeSet<26 * 26>(table::kIso3166alpha2Codes, alphaIndex);
  return isUpper2(c) && set.test(static_cast<std::size_t>(alphaIndex(c)));
}

bool isIso4217(std::string_view c) {
  static const auto set = codeSet<1000>(table::kIso4217Codes, numericIndex);
  return isNumeric3(c) && set.test(static_cast<std::size_t>(numericIndex(c)));
}

std::string_view csetName(Cset c) {
  switch (c) {
    case Cset::kNumeric: return "digits";
    case Cset::kCset82: return "CSET 82";
    case Cset::kCset39: return "CSET 39";
    case Cset::kCset64: return "CSET 64";
  }
  return "?";
}

bool inCset(Cset c, std::string_view d, std::string& why) {
  uint8_t bit = kDigitBit;
  std::size_t end = d.size();
  switch (c) {
    case Cset::kNumeric: bit = kDigitBit; break;
    case Cset::kCset82: bit = kCset82Bit; break;
    case Cset::kCset39: bit = kCset39Bit; break;
    case Cset::kCset64: {
      bit = kCset64Bit;
      // Up to two "=" pad the end, and only a length that is a multiple of 3.
      std::size_t pads = 0;
      while (pads < d.size() && d[d.size() - 1 - pads] == '=') ++pads;
      if (pads > 2 || (pads > 0 && d.size() % 3 != 0))
        return fail(why, "bad CSET 64 padding at character " + std::to_string(d.size() - pads + 1));
      end = d.size() - pads;
      break;
    }
  }
  if (c == Cset::kNumeric && allDigits(d)) return true;
  for (std::size_t i = 0; i < end; ++i)
    if ((kCharClass[static_cast<unsigned char>(d[i])] & bit) == 0)
      return fail(why, "character " + std::to_string(i + 1) + " " + shown(d[i]) +
                           (c == Cset::kNumeric ? " is not a digit" : " is not in " + std::string(csetName(c))));
  return true;
}

std::string_view linterName(Linter l) {
  switch (l) {
    case Linter::kCsum: return "csum";
    case Linter::kCsumalpha: return "csumalpha";
    case Linter::kKey: return "key";
    case Linter::kKeyoff1: return "keyoff1";
    case Linter::kZero: return "zero";
    case Linter::kNonzero: return "nonzero";
    case Linter::kNozeroprefix: return "nozeroprefix";
    case Linter::kHasnondigit: return "hasnondigit";
    case Linter::kYymmd0: return "yymmd0";
    case Linter::kYymmdd: return "yymmdd";
    case Linter::kYyyymmdd: return "yyyymmdd";
    case Linter::kHhmi: return "hhmi";
    case Linter::kHh: return "hh";
    case Linter::kMi: return "mi";
    case Linter::kSs: return "ss";
    case Linter::kIso3166: return "iso3166";
    case Linter::kIso3166999: return "iso3166999";
    case Linter::kIso3166alpha2: return "iso3166alpha2";
    case Linter::kIso4217: return "iso4217";
    case Linter::kIso5218: return "iso5218";
    case Linter::kLatitude: return "latitude";
    case Linter::kLongitude: return "longitude";
    case Linter::kPcenc: return "pcenc";
    case Linter::kPieceoftotal: return "pieceoftotal";
    case Linter::kPosinseqslash: return "posinseqslash";
    case Linter::kWinding: return "winding";
    case Linter::kYesno: return "yesno";
    case Linter::kMediatype: return "mediatype";
    case Linter::kHyphen: return "hyphen";
    case Linter::kImporteridx: return "importeridx";
    case Linter::kPackagetype: return "packagetype";
    case Linter::kIban: return "iban";
    case Linter::kCouponcode: return "couponcode";
    case Linter::kCouponposoffer: return "couponposoffer";
  }
  return "?";
}

bool lint(Linter l, std::string_view d, std::string& why) {
  switch (l) {
    case Linter::kCsum: return csum(d, why);
    case Linter::kCsumalpha: return csumalpha(d, why);
    case Linter::kKey: return gcp(d, why);
    case Linter::kKeyoff1:
      if (d.empty()) return fail(why, "too short for a GS1 Company Prefix (4 digits)");
      return gcp(d.substr(1), why);
    case Linter::kZero:
      if (d != "0") return fail(why, "must be 0, not \"" + std::string(d) + "\"");
      return true;
    case Linter::kNonzero:
      if (allDigits(d) && d.find_first_not_of('0') == std::string_view::npos) return fail(why, "may not be all zeros");
      return true;
    case Linter::kNozeroprefix:
      if (!allDigits(d)) return fail(why, "needs digits");
      if (!d.empty() && d[0] == '0') return fail(why, "may not begin with 0");
      return true;
    case Linter::kHasnondigit:
      if (allDigits(d)) return fail(why, "needs a character that is not a digit");
      return true;
    case Linter::kYymmd0: return yymmdd(d, true, why);
    case Linter::kYymmdd: return yymmdd(d, false, why);
    case Linter::kYyyymmdd: return yyyymmdd(d, why);
    case Linter::kHhmi:
      if (!needDigits(d, 4, "a time HHMM", why)) return false;
      return inRange(d.substr(0, 2), "hour", 23, why) && inRange(d.substr(2), "minute", 59, why);
    case Linter::kHh: return inRange(d, "hour", 23, why);
    case Linter::kMi: return inRange(d, "minute", 59, why);
    case Linter::kSs: return inRange(d, "second", 59, why);
    case Linter::kIso3166:
      if (!isIso3166(d)) return fail(why, "country " + std::string(d) + " is not an ISO 3166 numeric code");
      return true;
    case Linter::kIso3166999:
      if (d != "999" && !isIso3166(d))
        return fail(why, "country " + std::string(d) + " is not an ISO 3166 numeric code or 999");
      return true;
    case Linter::kIso3166alpha2:
      if (!isIso3166Alpha2(d)) return fail(why, "country " + std::string(d) + " is not an ISO 3166 alpha-2 code");
      return true;
    case Linter::kIso4217:
      if (!isIso4217(d)) return fail(why, "currency " + std::string(d) + " is not an ISO 4217 numeric code");
      return true;
    case Linter::kIso5218: return oneOf(d, "0129", "sex code", why);
    case Linter::kLatitude:
      if (!needDigits(d, 10, "a latitude", why)) return false;
      if (d > "1800000000") return fail(why, "latitude " + std::string(d) + " beyond 1800000000 (90 degrees north)");
      return true;
    case Linter::kLongitude:
      if (!needDigits(d, 10, "a longitude", why)) return false;
      if (d > "3600000000") return fail(why, "longitude " + std::string(d) + " beyond 3600000000 (180 degrees east)");
      return true;
    case Linter::kPcenc: return pcenc(d, why);
    case Linter::kPieceoftotal: return pieceOfTotal(d, why);
    case Linter::kPosinseqslash: return posInSeqSlash(d, why);
    case Linter::kWinding: return oneOf(d, "019", "winding direction", why);
    case Linter::kYesno: return oneOf(d, "01", "yes/no flag", why);
    case Linter::kMediatype: {
      if (!needDigits(d, 2, "a media type", why)) return false;
      const int v = twoDigits(d, 0);
      if (!((v >= 1 && v <= 10) || v >= 80))
        return fail(why, "media type " + std::string(d) + " is not 01 to 10 or 80 to 99");
      return true;
    }
    case Linter::kHyphen:
      for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] != '-') return fail(why, "character " + std::to_string(i + 1) + " " + shown(d[i]) + " is not '-'");
      return true;
    case Linter::kImporteridx: return importerIndex(d, why);
    case Linter::kPackagetype: return packageType(d, why);
    case Linter::kIban: return iban(d, why);
    case Linter::kCouponcode: return couponCode(d, why);
    case Linter::kCouponposoffer: return couponPosOffer(d, why);
  }
  return fail(why, "unknown linter");
}

}  // namespace bcx::gs1
