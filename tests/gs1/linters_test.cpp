// Every linter the dictionary names, on data that passes and data that
// breaks it, with the reason it gives.
#include <gtest/gtest.h>

#include <string>

#include "linters.h"

namespace bcx::gs1 {
namespace {

struct LintCase {
  Linter linter;
  std::string data;
  const char* why;  // nullptr: passes
};

std::ostream& operator<<(std::ostream& os, const LintCase& c) {
  return os << linterName(c.linter) << " \"" << c.data << "\"";
}

class Lint : public testing::TestWithParam<LintCase> {};

TEST_P(Lint, AnswersAsGs1DefinesIt) {
  const LintCase& c = GetParam();
  std::string why;
  const bool ok = lint(c.linter, c.data, why);
  if (c.why == nullptr) {
    EXPECT_TRUE(ok) << why;
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, c.why);
  }
}

using L = Linter;
INSTANTIATE_TEST_SUITE_P(
    CheckDigits, Lint,
    testing::Values(LintCase{L::kCsum, "09506000134352", nullptr}, LintCase{L::kCsum, "106141411234567897", nullptr},
                    LintCase{L::kCsum, "12345678901231", nullptr},  // weights 3 and 1 from the right
                    LintCase{L::kCsum, "09506000134353", "check digit 3, expected 2"},
                    LintCase{L::kCsum, "95011015300000003", nullptr},  // 17 digits, as (402) has
                    LintCase{L::kCsum, "95011015300000002", "check digit 2, expected 3"},
                    LintCase{L::kCsum, "7", "too short for a check digit"},
                    // The GMN example of the General Specifications.
                    LintCase{L::kCsumalpha, "1987654Ad4X4bL5ttr2310c2K", nullptr},
                    LintCase{L::kCsumalpha, "1987654Ad4X4bL5ttr2310c2L", "check characters 2L, expected 2K"},
                    LintCase{L::kCsumalpha, "1987654Ad4X4bL5ttr2310d2K", "check characters 2K, expected 2M"},
                    LintCase{L::kCsumalpha, "12345678901234567890123NT", nullptr},
                    LintCase{L::kCsumalpha, "1234A1", "check character '1' is not in CSET 32"},
                    LintCase{L::kCsumalpha, "2", "too short for a check character pair"}));

INSTANTIATE_TEST_SUITE_P(
    CompanyPrefix, Lint,
    testing::Values(LintCase{L::kKey, "9501", nullptr}, LintCase{L::kKey, "9501ABC", nullptr},
                    LintCase{L::kKey, "950", "too short for a GS1 Company Prefix (4 digits)"},
                    LintCase{L::kKey, "95A1XYZ", "no GS1 Company Prefix: character 3 'A' is not a digit"},
                    LintCase{L::kKeyoff1, "09501", nullptr},
                    LintCase{L::kKeyoff1, "0950", "too short for a GS1 Company Prefix (4 digits)"}));

INSTANTIATE_TEST_SUITE_P(
    Digits, Lint,
    testing::Values(
        LintCase{L::kZero, "0", nullptr}, LintCase{L::kZero, "1", "must be 0, not \"1\""},
        LintCase{L::kNonzero, "0001", nullptr}, LintCase{L::kNonzero, "0000", "may not be all zeros"},
        LintCase{L::kNozeroprefix, "1230", nullptr}, LintCase{L::kNozeroprefix, "0123", "may not begin with 0"},
        LintCase{L::kNozeroprefix, "0", "may not begin with 0"}, LintCase{L::kHasnondigit, "12A4", nullptr},
        LintCase{L::kHasnondigit, "1234", "needs a character that is not a digit"}, LintCase{L::kWinding, "9", nullptr},
        LintCase{L::kWinding, "2", "winding direction \"2\" is not one of 019"}, LintCase{L::kYesno, "1", nullptr},
        LintCase{L::kYesno, "2", "yes/no flag \"2\" is not one of 01"}, LintCase{L::kIso5218, "9", nullptr},
        LintCase{L::kIso5218, "3", "sex code \"3\" is not one of 0129"}));

INSTANTIATE_TEST_SUITE_P(
    DatesAndTimes, Lint,
    testing::Values(LintCase{L::kYymmdd, "261231", nullptr}, LintCase{L::kYymmdd, "261331", "month 13"},
                    LintCase{L::kYymmdd, "260001", "month 0"}, LintCase{L::kYymmdd, "260431", "day 31 in month 04"},
                    LintCase{L::kYymmdd, "260100", "day 0 in month 01"},
                    LintCase{L::kYymmdd, "280229", nullptr},  // 2028 is a leap year
                    LintCase{L::kYymmdd, "270229", "day 29 in month 02 of a year that is not a leap year"},
                    LintCase{L::kYymmdd, "280230", "day 30 in month 02"},
                    LintCase{L::kYymmd0, "260100", nullptr},  // day 00: the month's last day
                    LintCase{L::kYymmd0, "261300", "month 13"}, LintCase{L::kYymmd0, "260132", "day 32 in month 01"},
                    LintCase{L::kYyyymmdd, "20000229", nullptr},  // divisible by 400
                    LintCase{L::kYyyymmdd, "19000229", "day 29 in month 02 of a year that is not a leap year"},
                    LintCase{L::kYyyymmdd, "20241301", "month 13"}, LintCase{L::kHhmi, "2359", nullptr},
                    LintCase{L::kHhmi, "2400", "hour 24"}, LintCase{L::kHhmi, "1260", "minute 60"},
                    LintCase{L::kHh, "23", nullptr}, LintCase{L::kHh, "24", "hour 24"}, LintCase{L::kMi, "59", nullptr},
                    LintCase{L::kMi, "60", "minute 60"}, LintCase{L::kSs, "00", nullptr},
                    LintCase{L::kSs, "60", "second 60"}));

INSTANTIATE_TEST_SUITE_P(
    CodeLists, Lint,
    testing::Values(LintCase{L::kIso3166, "826", nullptr}, LintCase{L::kIso3166, "004", nullptr},
                    LintCase{L::kIso3166, "999", "country 999 is not an ISO 3166 numeric code"},
                    LintCase{L::kIso3166, "000", "country 000 is not an ISO 3166 numeric code"},
                    LintCase{L::kIso3166999, "999", nullptr}, LintCase{L::kIso3166999, "250", nullptr},
                    LintCase{L::kIso3166999, "998", "country 998 is not an ISO 3166 numeric code or 999"},
                    LintCase{L::kIso3166alpha2, "GB", nullptr},
                    LintCase{L::kIso3166alpha2, "UK", "country UK is not an ISO 3166 alpha-2 code"},
                    LintCase{L::kIso3166alpha2, "gb", "country gb is not an ISO 3166 alpha-2 code"},
                    LintCase{L::kIso4217, "978", nullptr},
                    LintCase{L::kIso4217, "924", nullptr},  // ZWG, newer than the iso-codes list
                    LintCase{L::kIso4217, "001", "currency 001 is not an ISO 4217 numeric code"},
                    LintCase{L::kMediatype, "01", nullptr}, LintCase{L::kMediatype, "10", nullptr},
                    LintCase{L::kMediatype, "80", nullptr},
                    LintCase{L::kMediatype, "11", "media type 11 is not 01 to 10 or 80 to 99"},
                    LintCase{L::kMediatype, "00", "media type 00 is not 01 to 10 or 80 to 99"},
                    LintCase{L::kPackagetype, "1A", nullptr}, LintCase{L::kPackagetype, "APE", nullptr},
                    LintCase{L::kPackagetype, "ZZ", nullptr},
                    LintCase{L::kPackagetype, "1C", "package type \"1C\" is not a PackageTypeCode"},
                    LintCase{L::kImporteridx, "_", nullptr}, LintCase{L::kImporteridx, "z", nullptr},
                    LintCase{L::kImporteridx, "#", "importer index '#' is not a digit, letter, '-' or '_'"},
                    LintCase{L::kImporteridx, "AB", "an importer index is one character"}));

INSTANTIATE_TEST_SUITE_P(
    Structures, Lint,
    testing::Values(LintCase{L::kLatitude, "1800000000", nullptr},
                    LintCase{L::kLatitude, "1800000001", "latitude 1800000001 beyond 1800000000 (90 degrees north)"},
                    LintCase{L::kLongitude, "3600000000", nullptr},
                    LintCase{L::kLongitude, "3600000001", "longitude 3600000001 beyond 3600000000 (180 degrees east)"},
                    LintCase{L::kPcenc, "a%20b%2Fc", nullptr},
                    LintCase{L::kPcenc, "a%2", "'%' at character 2 is not followed by two hex digits"},
                    LintCase{L::kPcenc, "%G0", "'%' at character 1 is not followed by two hex digits"},
                    LintCase{L::kPieceoftotal, "0103", nullptr}, LintCase{L::kPieceoftotal, "0303", nullptr},
                    LintCase{L::kPieceoftotal, "0001", "piece number 00 is zero"},
                    LintCase{L::kPieceoftotal, "0100", "total 00 is zero"},
                    LintCase{L::kPieceoftotal, "0403", "piece 04 exceeds total 03"},
                    LintCase{L::kPieceoftotal, "010", "piece and total need an even number of digits"},
                    LintCase{L::kPosinseqslash, "1/3", nullptr}, LintCase{L::kPosinseqslash, "9/10", nullptr},
                    LintCase{L::kPosinseqslash, "10/9", "position 10 exceeds end 9"},
                    LintCase{L::kPosinseqslash, "0/3", "position 0 is zero or begins with 0"},
                    LintCase{L::kPosinseqslash, "1/03", "end 03 is zero or begins with 0"},
                    LintCase{L::kPosinseqslash, "13", "expected position/end, not \"13\""},
                    LintCase{L::kHyphen, "-", nullptr}, LintCase{L::kHyphen, "+", "character 1 '+' is not '-'"},
                    LintCase{L::kIban, "GB82WEST12345698765432", nullptr},
                    LintCase{L::kIban, "BE71096123456769", nullptr},
                    LintCase{L::kIban, "BE71096123456760", "IBAN check digits 71 are wrong"},
                    LintCase{L::kIban, "XX361234567890", "IBAN country \"XX\" is not an ISO 3166 alpha-2 code"},
                    LintCase{L::kIban, "GB82WEST", "too short for an IBAN"},
                    LintCase{L::kIban, "GB82WEST1234569876543x",
                             "IBAN character 'x' is not a digit or capital letter"}));

INSTANTIATE_TEST_SUITE_P(
    Coupons, Lint,
    testing::Values(
        // company prefix VLI 0 (6 digits), offer code, save value VLI 1, 1st
        // requirement VLI 1, requirement code, family code.
        LintCase{L::kCouponcode, "012345612345611110123", nullptr},
        LintCase{L::kCouponcode, "01234561234561111012", "1st purchase family code needs 3 digits, has 2"},
        LintCase{L::kCouponcode, "712345678901231111", "company prefix length indicator 7 is not one of 0123456"},
        LintCase{L::kCouponcode, "012345612345601110123", "save value length indicator 0 is not one of 12345"},
        LintCase{L::kCouponcode, "012345612345611115123", "1st purchase requirement code 5 is not one of 012349"},
        // Optional field 3, an expiration date; 4, a start date after it.
        LintCase{L::kCouponcode, "0123456123456111101233261231", nullptr},
        LintCase{L::kCouponcode, "0123456123456111101233261331", "expiration date: month 13"},
        LintCase{L::kCouponcode, "01234561234561111012332612314270101",
                 "expiration date 261231 before start date 270101"},
        // Optional field 9 and data after the last field.
        LintCase{L::kCouponcode, "01234561234561111012390001", nullptr},
        LintCase{L::kCouponcode, "01234561234561111012393001", "save value code 3 is not one of 01256"},
        LintCase{L::kCouponcode, "0123456123456111101237", "data after the last field, from character 22"},
        LintCase{L::kCouponcode, "0123456A23456111101237", "a coupon code is all digits"},
        LintCase{L::kCouponposoffer, "001234561234560123456", nullptr},
        LintCase{L::kCouponposoffer, "001234561234569123456789012345", nullptr},
        LintCase{L::kCouponposoffer, "201234561234560123456", "format code 2 is not one of 01"},
        LintCase{L::kCouponposoffer, "071234561234560123456", "funder ID length indicator 7 is not one of 0123456"},
        LintCase{L::kCouponposoffer, "00123456123456012345", "serial number needs 6 digits, has 5"},
        LintCase{L::kCouponposoffer, "0012345612345601234567", "data after the serial number, from character 22"}));

struct CsetCase {
  Cset cset;
  std::string data;
  const char* why;
};

class CharacterSet : public testing::TestWithParam<CsetCase> {};

TEST_P(CharacterSet, TakesItsCharactersOnly) {
  const CsetCase& c = GetParam();
  std::string why;
  const bool ok = inCset(c.cset, c.data, why);
  if (c.why == nullptr) {
    EXPECT_TRUE(ok) << why;
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, c.why);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, CharacterSet,
                         testing::Values(CsetCase{Cset::kNumeric, "0123456789", nullptr},
                                         CsetCase{Cset::kNumeric, "00018A", "character 6 'A' is not a digit"},
                                         CsetCase{Cset::kCset82, "!\"%&'()*+,-./:;<=>?_az", nullptr},
                                         CsetCase{Cset::kCset82, "AB#1", "character 3 '#' is not in CSET 82"},
                                         CsetCase{Cset::kCset82, "A B", "character 2 ' ' is not in CSET 82"},
                                         CsetCase{Cset::kCset82,
                                                  "AB\x1d"
                                                  "1",
                                                  "character 3 byte 0x1D is not in CSET 82"},
                                         CsetCase{Cset::kCset82, "\xc3\xa9", "character 1 byte 0xC3 is not in CSET 82"},
                                         CsetCase{Cset::kCset39, "#-/09AZ", nullptr},
                                         CsetCase{Cset::kCset39, "ABc", "character 3 'c' is not in CSET 39"},
                                         CsetCase{Cset::kCset64, "Az09-_", nullptr},
                                         CsetCase{Cset::kCset64, "12=", nullptr},
                                         CsetCase{Cset::kCset64, "1==", nullptr},
                                         CsetCase{Cset::kCset64, "123=", "bad CSET 64 padding at character 4"},
                                         CsetCase{Cset::kCset64, "A+B", "character 2 '+' is not in CSET 64"}));

TEST(CheckPair, WeighsTheLastCharacterTwo) {
  // "1" is CSET 82 value 14; alone it weighs 2: 28 = 0 x 32 + 28, "2" and "W".
  EXPECT_EQ(checkPair("1"), "2W");
  EXPECT_EQ(checkPair("1987654Ad4X4bL5ttr2310c"), "2K");
}

}  // namespace
}  // namespace bcx::gs1
