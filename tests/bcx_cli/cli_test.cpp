// The bcx command run as a process on a table of command lines: what each
// prints on standard output, its exit status, and what standard error must
// mention (one line per rejected item).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

using bcx::cli_test::Input;
using bcx::cli_test::runBcx;

struct Row {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  int status;
  std::vector<std::string> errHas = {};  // each must occur on standard error
  int errLines = 0;                      // lines on standard error; -1 = any
  Input input = Input::kNone;
  std::string stdinText = "";
  std::string shell = "";  // if set, this /bin/sh script runs instead, bcx as $BCX
  long maxRssKb = 0;       // if set, bcx's peak memory must stay below it
};

// A row that runs a script (args unused): for files, devices and limits.
Row script(const char* name, std::string shell, std::string out, int status, std::vector<std::string> errHas,
           int errLines, std::string stdinText = "", long maxRssKb = 0) {
  return Row{name,
             {},
             std::move(out),
             status,
             std::move(errHas),
             errLines,
             stdinText.empty() ? Input::kNone : Input::kPipe,
             std::move(stdinText),
             std::move(shell),
             maxRssKb};
}

const std::string kTooLong = "\terror: too long (more than 4096 bytes)\n";
const std::string kSevens = std::string(64, '7') + "...";

std::string countLinesOf(const std::string& s, int& n) {
  n = 0;
  for (char c : s) n += c == '\n';
  return s;
}

// The rows are laid out by hand, a case to a line or two, some past the
// line limit so that a row reads as one; clang-format leaves them alone.
// clang-format off
const Row kRows[] = {
    // Answers for each symbology, from the library.
    {"CheckEan13", {"check", "ean13", "400638133393", "590123412345"}, "1\n7\n", 0},
    {"CompleteEan13", {"complete", "ean13", "400638133393"}, "4006381333931\n", 0},
    {"SymbologyAnyCase", {"complete", "EAN13", "400638133393"}, "4006381333931\n", 0},
    {"CheckEan8", {"check", "ean8", "9638507", "5512345"}, "4\n7\n", 0},
    {"CompleteEan8", {"complete", "Ean8", "9638507"}, "96385074\n", 0},
    {"CheckUpcA", {"check", "upca", "03600029145", "12345678901"}, "2\n2\n", 0},
    {"CompleteUpcA", {"complete", "UPCA", "03600029145"}, "036000291452\n", 0},
    {"CheckSscc", {"check", "sscc", "10614141123456789", "00012345678901234"}, "7\n3\n", 0},
    {"CompleteSscc", {"complete", "sscc", "10614141123456789"}, "106141411234567897\n", 0},
    // SSCC weighs its whole text, so verify must hand over the data alone.
    {"VerifySsccWithoutItsCheckDigit", {"verify", "sscc", "106141411234567897"}, "106141411234567897 ok\n", 0},
    {"Check2of5", {"check", "2of5", "1234567", "12", "3"}, "0\n3\n1\n", 0},
    {"Verify2of5", {"verify", "2of5", "12345670", "123", "31"}, "12345670 ok\n123 ok\n31 ok\n", 0},
    {"CheckPostnet", {"check", "postnet", "12345", "555551237", "1"}, "5\n2\n9\n", 0},
    {"VerifyPostnet", {"verify", "postnet", "123455", "123454"}, "123455 ok\n123454 bad (expected 5)\n", 1},
    {"CheckEan2", {"check", "ean2", "34", "12", "99"}, "2\n0\n3\n", 0},
    {"CheckEan5", {"check", "ean5", "24895", "52495", "00000"}, "2\n1\n0\n", 0},
    {"VerifyEan13", {"verify", "ean13", "4006381333931", "4006381333932"},
     "4006381333931 ok\n4006381333932 bad (expected 1)\n", 1},
    {"VerifyEan8", {"verify", "ean8", "96385074", "96385070"}, "96385074 ok\n96385070 bad (expected 4)\n", 1},
    {"VerifyUpcA", {"verify", "upca", "036000291452"}, "036000291452 ok\n", 0},
    {"VerifyAllOk", {"verify", "ean13", "5901234123457"}, "5901234123457 ok\n", 0},

    // GTINs of every length in one feed, each as the GTIN of its length.
    {"CheckGtinMixed", {"check", "gtin", "9638507", "03600029145", "400638133393", "0950110153000"}, "4\n2\n1\n3\n", 0},
    {"VerifyGtinMixed", {"verify", "gtin", "96385074", "036000291452", "4006381333931", "09501101530003", "09501101530004"},
     "96385074 ok\n036000291452 ok\n4006381333931 ok\n09501101530003 ok\n09501101530004 bad (expected 3)\n", 1},
    {"GtinOtherLength", {"complete", "gtin", "12345678"},
     "12345678\terror: 8 digits; gtin data has 7, 11, 12 or 13\n", 2, {"8 digits; gtin data has 7, 11, 12 or 13"}, 1},
    {"VerifyGtinFromPipe", {"verify", "gtin"}, "96385074 ok\n4006381333932 bad (expected 1)\n09501101530003 ok\n", 1, {}, 0,
     Input::kPipe, "96385074\n4006381333932\n09501101530003\n"},
    // ISBN-10 and ISSN: mod 11, a check of 10 written X (x taken on input).
    {"CheckIsbn10", {"check", "isbn10", "030640615", "080442957"}, "2\nX\n", 0},
    {"CompleteIsbn10", {"complete", "isbn10", "080442957"}, "080442957X\n", 0},
    {"VerifyIsbn10", {"verify", "isbn10", "0306406152", "080442957x", "3161484100"},
     "0306406152 ok\n080442957X ok\n3161484100 bad (expected X)\n", 1},
    {"VerifyIsbn10XOnlyLast", {"verify", "isbn10", "08044295X7"},
     "08044295X7\terror: character 9 is not a digit\n", 2, {"'08044295X7': character 9 is not a digit"}, 1},
    {"VerifyIssn", {"verify", "issn", "03785955", "1050124X", "2434561x", "03785956"},
     "03785955 ok\n1050124X ok\n2434561X ok\n03785956 bad (expected 5)\n", 1},
    {"CheckIsbn10FromFile", {"check", "isbn10"}, "2\nX\n", 0, {}, 0, Input::kFile, "030640615\r\n080442957\n"},
    {"CompleteIssnCsv", {"complete", "issn", "-f", "csv", "--header", "0378595"},
     "item,answer,status,reason\r\n0378595,03785955,ok,\r\n", 0},

    // convert: checked, then in the other form; an invalid code rejected.
    {"ConvertGtin14", {"convert", "gtin14", "96385074", "036000291452", "4006381333931", "09501101530003"},
     "00000096385074\n00036000291452\n04006381333931\n09501101530003\n", 0},
    {"ConvertGtin14BadCheck", {"convert", "gtin14", "96385075"}, "96385075\terror: bad check digit 5 (expected 4)\n", 2,
     {"'96385075': bad check digit 5 (expected 4)"}, 1},
    {"ConvertIsbn13", {"convert", "isbn13", "0306406152", "080442957x", "9780306406157"},
     "9780306406157\n9780804429573\n9780306406157\n", 0},
    {"ConvertIsbn10", {"convert", "isbn10", "9780306406157", "9780804429573"}, "0306406152\n080442957X\n", 0},
    {"ConvertIsbn10From979", {"convert", "isbn10", "9791234567896"},
     "9791234567896\terror: a 979 ISBN-13 has no ISBN-10\n", 2, {"979 ISBN-13 has no ISBN-10"}, 1},
    {"ConvertIssn13", {"convert", "issn13", "03785955", "1050124x"}, "9770378595002\n9771050124008\n", 0},
    {"ConvertCompactFromPipe", {"convert", "isbn13", "--compact"}, "9780306406157\n", 0, {}, 0, Input::kPipe,
     "0-306-40615-2\n"},
    {"ConvertIssnBadCheck", {"convert", "issn13", "03785956"},
     "03785956\terror: bad ISSN check character 6 (expected 5)\n", 2, {"expected 5"}, 1},
    {"ConvertWrongLength", {"convert", "issn13", "0378595"},
     "0378595\terror: 7 characters; convert issn13 takes an ISSN (8 characters)\n", 2, {"7 characters"}, 1},
    {"ConvertUnknownForm", {"convert", "isbn11", "1"}, "", 2, {"unknown form 'isbn11'", "gtin14 isbn13 isbn10 issn13"}, 1},

    // --summary and --silent.
    {"Summary", {"verify", "ean13", "--summary"}, "4006381333931 ok\n4006381333932 bad (expected 1)\nx\terror: character 1 is not a digit\n", 2,
     {":3: 'x'", "bcx: (standard input): 3 lines, 1 ok, 1 bad, 1 rejected", "bcx: total: 3 lines, 1 ok, 1 bad, 1 rejected"}, 3,
     Input::kFile, "4006381333931\n4006381333932\nx\n"},
    {"SilentSummary", {"check", "ean13", "-s", "--summary", "400638133393", "1"},
     "1\n1\terror: 1 digit; ean13 data has 12\n", 2,
     {"(arguments): 2 items, 1 ok, 0 bad, 1 rejected", "total: 2 items, 1 ok, 0 bad, 1 rejected"}, 2},
    {"SilentAlone", {"check", "ean13", "-s", "1", "2"}, "1\terror: 1 digit; ean13 data has 12\n2\terror: 1 digit; ean13 data has 12\n", 2, {}, 0},
    {"HeaderNeedsCsvOrTsv", {"check", "ean13", "--header", "400638133393"}, "", 2, {"--header applies to --format csv and tsv"}, 1},
    {"HeaderTsvBadOnly", {"verify", "ean8", "-f", "tsv", "--header", "-q", "96385070"},
     "file\tline\titem\tanswer\tstatus\treason\n\t1\t96385070\t4\tbad\t\n", 1},

    // Rejected items: a message each, status 2, the others still done.
    {"BadItemsAmongGood",
     {"check", "ean13", "400638133393", "12", "4006381a3393", "", "590123412345"},
     "1\n12\terror: 2 digits; ean13 data has 12\n4006381a3393\terror: character 8 is not a digit\n"
     "\terror: empty item, expected digits\n7\n",
     2, {"'12': 2 digits; ean13 data has 12", "'4006381a3393': character 8 is not a digit", "empty item"}, 3},
    {"CheckTakesDataNotCode", {"check", "ean13", "4006381333931"}, "4006381333931\terror: 13 digits; ean13 data has 12\n", 2, {"13 digits; ean13 data has 12"}, 1},
    {"VerifyTakesCode", {"verify", "ean8", "9638507"},
     "9638507\terror: 7 digits; ean8 codes have 8 (data and check digit)\n", 2, {"'9638507': 7 digits; ean8 codes have 8"}, 1},
    {"VerifyNeedsDataAndCheck", {"verify", "2of5", "5"},
     "5\terror: 1 digit; a 2of5 code needs data and a check digit\n", 2, {"'5': 1 digit; a 2of5 code needs data"}, 1},
    {"RejectionOutranksBadCode", {"verify", "ean13", "4006381333932", "x"},
     "4006381333932 bad (expected 1)\nx\terror: character 1 is not a digit\n", 2,
     {"'x': character 1 is not a digit"}, 1},
    {"SignIsNotADigit", {"check", "ean2", "-5"}, "-5\terror: character 1 is not a digit\n", 2, {"'-5': character 1 is not a digit"}, 1},
    {"ControlBytesEscaped", {"check", "postnet", "12\n3"}, "12\n3\terror: character 3 is not a digit\n", 2, {"'12\\x0a3': character 3 is not a digit"}, 1},
    {"AddOnsHaveNoCodeToComplete", {"complete", "ean2", "34"}, "", 2, {"use bcx check ean2"}, 1},
    {"AddOnsHaveNoCodeToVerify", {"verify", "ean5", "248952"}, "", 2, {"use bcx check ean5"}, 1},

    // Standard input, one item per line.
    {"StdinLines", {"check", "ean13"}, "1\n7\n", 0, {}, 0, Input::kFile, "400638133393\n590123412345\n"},
    {"StdinPipe", {"check", "ean13"}, "1\n7\n", 0, {}, 0, Input::kPipe, "400638133393\n590123412345\n"},
    {"StdinCrlf", {"complete", "ean13"}, "4006381333931\n5901234123457\n", 0, {}, 0, Input::kFile,
     "400638133393\r\n590123412345\r\n"},
    {"StdinCrlfPipe", {"complete", "ean13"}, "4006381333931\n5901234123457\n", 0, {}, 0, Input::kPipe,
     "400638133393\r\n590123412345\r\n"},
    {"StdinNoFinalNewline", {"check", "ean13"}, "1\n7\n", 0, {}, 0, Input::kFile, "400638133393\n590123412345"},
    {"StdinNoFinalNewlinePipe", {"check", "ean13"}, "1\n7\n", 0, {}, 0, Input::kPipe, "400638133393\n590123412345"},
    // A CR that ends the input ends no line: it is data, and not a digit.
    {"StdinCrAtEnd", {"check", "ean8"}, "9638507\r\terror: character 8 is not a digit\n", 2,
     {":1: '9638507\\x0d': character 8 is not a digit"}, 1, Input::kFile, "9638507\r"},
    {"StdinEmpty", {"check", "ean13"}, "", 0, {}, 0, Input::kFile, ""},
    // Trailing blanks are not part of an item.
    {"StdinBadItemsByLine", {"check", "ean13"},
     "1\n4006381x3393\terror: character 8 is not a digit\n\terror: empty item, expected digits\n"
     "12\terror: 2 digits; ean13 data has 12\n7\n", 2,
     {"(standard input):2: '4006381x3393': character 8 is not a digit", "(standard input):3: empty item",
      "(standard input):4: '12': 2 digits"}, 3,
     Input::kFile, "400638133393\n4006381x3393\n\n12 \t\n590123412345 \n"},
    {"StdinBadItemsByLinePipe", {"check", "ean13"},
     "1\n4006381x3393\terror: character 8 is not a digit\n\terror: empty item, expected digits\n"
     "12\terror: 2 digits; ean13 data has 12\n7\n", 2, {":2: '4006381x3393'", ":3: empty item"}, 3,
     Input::kPipe, "400638133393\r\n4006381x3393\r\n\r\n12 \r\n590123412345"},
    {"StdinNulByte", {"check", "ean8"}, std::string("963") + '\0' + "507\terror: character 4 is not a digit\n4\n", 2,
     {":1: '963\\x00507': character 4 is not a digit"}, 1,
     Input::kFile, std::string("963") + '\0' + "507\n9638507\n"},
    {"StdinVerify", {"verify", "upca"}, "036000291452 ok\n036000291453 bad (expected 2)\n", 1, {}, 0, Input::kPipe,
     "036000291452\n036000291453\n"},
    {"StdinOneThread", {"complete", "-j", "1", "sscc"}, "106141411234567897\n", 0, {}, 0, Input::kFile,
     "10614141123456789\n"},

    // Usage errors: status 2 and the valid choices named.
    {"NoCommand", {}, "", 2, {"check complete verify convert call"}, 1},
    {"UnknownCommand", {"chek", "ean13", "1"}, "", 2, {"unknown command 'chek'", "check complete verify convert call"}, 1},
    {"UnknownSymbology", {"check", "ean14", "1"}, "", 2,
     {"unknown symbology 'ean14'", "ean8 ean13 upca sscc 2of5 postnet ean2 ean5"}, 1},
    {"MissingSymbology", {"verify"}, "", 2, {"SYMBOLOGY"}, -1},
    {"Version", {"--version"}, "bcx " BCX_VERSION "\n", 0},

    // call: any export by name, as a host gets it.
    {"CallDivStr", {"call", "bcxDivStr", "12345678901234567890", "429496729"}, "28744523689 146054609\n", 0},
    {"CallDivStrNoRemainder", {"call", "bcxDivStr", "1005", "5", "@out", "@null"}, "201\n", 0},
    {"CallDivStrInPlace", {"call", "bcxDivStr", "1005", "5", "@same"}, "201 0\n", 0},
    {"CallDivStrByZero", {"call", "bcxDivStr", "10", "0"}, "(null)\n", 0},
    {"CallNullText", {"call", "bcxGetEan13CheckDigit", "@null"}, "-1\n", 0},
    {"CallEmptyText", {"call", "bcxGetSSCCCheckChar", ""}, "0\n", 0},
    {"CallNullResult", {"call", "bcxFilterNumbers", ""}, "(null)\n", 0},
    {"CallEmptyResult", {"call", "bcxFilterNumbers", "abc"}, "\n", 0},
    {"CallNullBuffer", {"call", "bcxFilterNumbers", "a1", "@null"}, "(null)\n", 0},
    {"CallFilterInPlace", {"call", "bcxFilterNumbers", "a1-b2", "@same"}, "12\n", 0},
    {"CallLiteralAt", {"call", "bcxGetSymPos", "x@y", "@@"}, "1\n", 0},
    {"CallNegativeText", {"call", "bcxGetLongFromString", "-4.9"}, "-4\n", 0},
    {"CallDashDashIsText", {"call", "bcxGetNumberOfDigitsAtStart", "--help"}, "0\n", 0},
    {"CallUnsignedBits", {"call", "bcxConvertNumberToString", "-1"}, "4294967295\n", 0},
    {"CallCodeword", {"call", "bcxCodewordToBinary", "65"}, "01000001\n", 0},
    {"CallNaNToLong", {"call", "bcxGetLongFromDouble", "nan"}, "-2147483648\n", 0},
    {"CallMin3NaNFirst", {"call", "bcxMIN3", "nan", "1", "2"}, "1\n", 0},
    {"CallMax3KeepsNaN", {"call", "bcxMAX3", "nan", "1", "2"}, "nan\n", 0},
    {"CallMin3Inf", {"call", "bcxMIN3", "1", "-inf", "0"}, "-inf\n", 0},
    {"CallMax3NegativeZero", {"call", "bcxMAX3", "-0", "-1", "-inf"}, "-0\n", 0},
    {"CallUnknownFunction", {"call", "bcxGetEan14CheckDigit", "1"}, "", 2,
     {"unknown function 'bcxGetEan14CheckDigit'", "bcxGetEvenSum", "bcxDivStr", "bcxMAX3"}, 1},
    {"CallNoFunction", {"call"}, "", 2, {"bcxGetEvenSum"}, 1},
    {"CallTooFew", {"call", "bcxDivStr", "1"}, "", 2, {"bcxDivStr takes 2 to 4 arguments, got 1"}, 1},
    {"CallTooMany", {"call", "bcxGetEvenSum", "1", "2"}, "", 2, {"takes 1 argument, got 2"}, 1},
    {"CallBadNumber", {"call", "bcxMIN3", "1", "x", "2"}, "", 2, {"argument 2 (DOUBLE): 'x' is not a number"}, 1},
    {"CallNullNumber", {"call", "bcxGetLongFromDouble", "@null"}, "", 2, {"cannot be null"}, 1},
    {"CallTextForBuffer", {"call", "bcxFilterNumbers", "a1", "x"}, "", 2, {"not @out, @same or @null"}, 1},
    {"CallUnknownMarker", {"call", "bcxGetEvenSum", "@nul"}, "", 2, {"unknown marker '@nul'"}, 1},
    {"CallOutOfRange", {"call", "bcxConvertNumberToString", "4294967296"}, "", 2, {"out of range"}, 1},
    {"CallDoubleOutOfRange", {"call", "bcxMIN3", "1e400", "1", "2"}, "", 2, {"argument 1 (DOUBLE): '1e400' is out of range"}, 1},
    {"CallDoubleUnderflowOutOfRange", {"call", "bcxMIN3", "1", "-1e-400", "2"}, "", 2, {"'-1e-400' is out of range"}, 1},
    {"CallIntegerOutOfRange", {"call", "bcxConvertNumberToString", "99999999999999999999"}, "", 2, {"is out of range"}, 1},
    // @same works in the first TEXT's storage; with no TEXT it would be a
    // null pointer passed without a word, so it is refused. Of a @null text
    // it is null, as asked for.
    {"CallSameWithoutText", {"call", "bcxConvertNumberToString", "12", "@same"}, "", 2,
     {"@same needs a TEXT argument"}, 1},
    {"CallSameOfNullText", {"call", "bcxFilterNumbers", "@null", "@same"}, "(null)\n", 0},

    // Every line gets one output line, as wc -l counts lines: LF and CRLF end
    // a line, a lone CR is data (and FILE:LINE is grep -n's line); blanks
    // that end an item and a byte-order mark that starts a file are dropped.
    {"LoneCrIsDataFile", {"verify", "ean13"}, "4006381333931\r9\terror: character 14 is not a digit\n"
     "4006381333932 bad (expected 1)\n", 2, {":1: '4006381333931\\x0d9': character 14 is not a digit"}, 1,
     Input::kFile, "4006381333931\r9\n4006381333932\n"},
    {"LoneCrIsDataPipe", {"check", "ean13"}, "400638133393\r590123412345\terror: character 13 is not a digit\n", 2,
     {":1: '400638133393\\x0d590123412345'"}, 1, Input::kPipe, "400638133393\r590123412345"},
    {"MixedLineEnds", {"check", "ean8"}, "9638507\r5512345\terror: character 8 is not a digit\n"
     "\terror: empty item, expected digits\n4\n", 2, {":1: '9638507\\x0d5512345'", ":2: empty item"}, 2,
     Input::kFile, "9638507\r5512345\r\n\n9638507\n"},
    {"ByteOrderMarkAtStart", {"check", "ean8"}, "4\n", 0, {}, 0, Input::kFile, "\xef\xbb\xbf" "9638507\n"},
    {"ByteOrderMarkAtStartPipe", {"check", "ean8"}, "4\n", 0, {}, 0, Input::kPipe, "\xef\xbb\xbf" "9638507\n"},
    {"ByteOrderMarkLaterIsData", {"check", "ean8"}, "4\n\xef\xbb\xbf" "9638507\terror: character 1 is not a digit\n", 2,
     {":2: '\\xef\\xbb\\xbf9638507'"}, 1, Input::kFile, "9638507\n\xef\xbb\xbf" "9638507\n"},
    {"TrailingBlanksIgnored", {"verify", "ean8"}, "96385074 ok\n", 0, {}, 0, Input::kFile, "96385074 \t \r\n"},
    {"LeadingBlankIsData", {"check", "ean8", " 9638507"}, " 9638507\terror: character 1 is not a digit\n", 2,
     {"' 9638507'"}, 1},

    // --compact drops spaces, hyphens and dots (and a byte-order mark) first.
    {"CompactIsbn", {"complete", "--compact", "isbn13", "978-3-16-148410", "978 3 16.148410"},
     "9783161484100\n9783161484100\n", 0},
    {"CompactVerify", {"verify", "--compact", "ean13", "400-638-133-393-1"}, "4006381333931 ok\n", 0},
    {"CompactOffHyphenIsRejected", {"complete", "isbn13", "978-3-16-148410"},
     "978-3-16-148410\terror: character 4 is not a digit\n", 2, {"character 4"}, 1},
    {"CompactNotForGs1", {"verify", "--compact", "gs1", "(01)09501101530003"}, "", 2, {"--compact does not apply"}, 1},

    // The names operators use, answered by the calculators they name.
    {"Gtin8", {"complete", "gtin8", "9638507"}, "96385074\n", 0},
    {"Gtin12", {"complete", "gtin12", "03600029145"}, "036000291452\n", 0},
    {"Gtin13", {"complete", "GTIN13", "590123412345"}, "5901234123457\n", 0},
    {"Gtin14", {"verify", "gtin14", "09501101530003", "09501101530004"},
     "09501101530003 ok\n09501101530004 bad (expected 3)\n", 1},
    {"Itf14", {"complete", "itf14", "1540014128876"}, "15400141288763\n", 0},
    {"Isbn13", {"complete", "isbn13", "978316148410", "979100000000"}, "9783161484100\n9791000000008\n", 0},
    {"Isbn13Prefix", {"check", "isbn13", "977031784700"},
     "977031784700\terror: isbn13 data begin with 978/979\n", 2, {"begin with 978/979"}, 1},
    {"Issn13", {"verify", "issn13", "9770317847001"}, "9770317847001 ok\n", 0},
    {"Issn13Prefix", {"verify", "issn13", "9783161484100"},
     "9783161484100\terror: issn13 codes begin with 977\n", 2, {"begin with 977"}, 1},
    {"Ismn", {"complete", "ismn", "979006011561"}, "9790060115615\n", 0},
    {"IsmnPrefix", {"complete", "ismn", "979106011561"}, "979106011561\terror: ismn data begin with 9790\n", 2,
     {"begin with 9790"}, 1},
    {"AliasLength", {"check", "gtin14", "0950110153000", "095011015300"},
     "3\n095011015300\terror: 12 digits; gtin14 data has 13\n", 2, {"gtin14 data has 13"}, 1},

    // GS1 element strings: published examples, and their faults.
    {"Gs1Examples",
     {"verify", "gs1", "(01)09501101530003(17)261231(10)AB12", "(00)106141411234567897", "(414)5412345000013",
      "(01)09501101530003(3103)000189(17)141120(10)AB-123", "(253)9501101530003ABC", "(8018)950110153000000014"},
     "(01)09501101530003(17)261231(10)AB12 ok\n(00)106141411234567897 ok\n(414)5412345000013 ok\n"
     "(01)09501101530003(3103)000189(17)141120(10)AB-123 ok\n(253)9501101530003ABC ok\n"
     "(8018)950110153000000014 ok\n", 0},
    {"Gs1BadCheckDigit", {"verify", "gs1", "(10)AB(00)106141411234567898"},
     "(10)AB(00)106141411234567898 bad ((00) 106141411234567898: check digit 8, expected 7)\n", 1},
    {"Gs1BadCheckDigitJsonl", {"verify", "gs1", "-f", "jsonl", "(01)09501101530004"},
     "{\"item\":\"(01)09501101530004\",\"answer\":null,\"status\":\"bad\",\"reason\":\"(01) 09501101530004: check "
     "digit 4, expected 3\"}\n", 1},
    // Whatever the syntax, the answer is the bracketed form.
    {"Gs1ThreeSyntaxes",
     {"verify", "gs1", "-f", "tsv", "(01)09501101530003(10)AB12", "]d20109501101530003\x1d" "10AB12",
      "https://example.com/01/09501101530003/10/AB12"},
     "(01)09501101530003(10)AB12\t(01)09501101530003(10)AB12\tok\t\n"
     "]d20109501101530003\x1d" "10AB12\t(01)09501101530003(10)AB12\tok\t\n"
     "https://example.com/01/09501101530003/10/AB12\t(01)09501101530003(10)AB12\tok\t\n", 0},
    // An ok item after a bad one carries no reason of its own.
    {"Gs1OkAfterBad", {"verify", "gs1", "-f", "jsonl", "(10)AB", "(00)106141411234567897"},
     "{\"item\":\"(10)AB\",\"answer\":null,\"status\":\"bad\",\"reason\":\"(10) needs one of (01) (02) (03) "
     "(8006) (8026)\"}\n"
     "{\"item\":\"(00)106141411234567897\",\"answer\":\"(00)106141411234567897\",\"status\":\"ok\"}\n", 1},
    {"Gs1ScanDataText", {"verify", "gs1", "]C1010950110153000317261231"},
     "]C1010950110153000317261231 ok (01)09501101530003(17)261231\n", 0},
    {"Gs1Rules", {"verify", "gs1", "(01)09501101530003(17)261331", "(10)AB12", "(01)09501101530003(37)5"},
     "(01)09501101530003(17)261331 bad ((17) 261331: month 13)\n"
     "(10)AB12 bad ((10) needs one of (01) (02) (03) (8006) (8026))\n"
     "(01)09501101530003(37)5 bad ((01) and (37) may not stand together)\n", 1},
    {"Gs1Syntax", {"verify", "gs1", "01)x", "(01", "(1)x", "(01)(17)1", "(01)0950110153000", "(01)0950110153000x"},
     "01)x\terror: character 1: expected '(' and an AI (bracketed), ']' and a symbology identifier (scan data), or "
     "http:// or https:// (a Digital Link URI)\n"
     "(01\terror: character 4: expected ')' after the application identifier\n"
     "(1)x\terror: character 2: an application identifier has 2 to 4 digits\n"
     "(01)(17)1\terror: character 5: (01) has no data\n"
     "(01)0950110153000 bad ((01) 0950110153000: 13 characters, needs 14)\n"
     "(01)0950110153000x bad ((01) 0950110153000x: character 14 'x' is not a digit)\n", 2, {}, 4},
    {"Gs1VerifyOnly", {"check", "gs1", "(01)0950110153000"}, "", 2, {"use bcx verify gs1"}, 1},

    // Output formats: the same fields (item, answer, status, reason) in each.
    {"FormatTsv", {"verify", "--format", "tsv", "ean8", "96385074", "96385070", "9a\t"},
     "96385074\t4\tok\t\n96385070\t4\tbad\t\n9a\t\terror\tcharacter 2 is not a digit\n", 2, {}, 1},
    {"FormatTsvEscapes", {"check", "-f", "tsv", "ean8", "a\tb\\"}, "a\\tb\\\\\t\terror\tcharacter 1 is not a digit\n", 2, {}, 1},
    {"FormatCsv", {"complete", "-f", "csv", "ean8", "9638507", "1,\"2"},
     "9638507,96385074,ok,\r\n\"1,\"\"2\",,error,character 2 is not a digit\r\n", 2, {}, 1},
    // Valid UTF-8 as it is, any other byte as the text \xNN.
    {"FormatJsonl", {"check", "-f", "jsonl", "ean8", "9638507", "\"\xff\xc3\xa9"},
     "{\"item\":\"9638507\",\"answer\":\"4\",\"status\":\"ok\"}\n"
     "{\"item\":\"\\\"\\\\xff\xc3\xa9\",\"answer\":null,\"status\":\"error\",\"reason\":\"character 1 is not a digit\"}\n",
     2, {}, 1},
    {"FormatUnknown", {"check", "-f", "xml", "ean8", "9638507"}, "", 2, {"bcx: "}, -1},

    // --bad-only: the bad and rejected codes only, with file and line.
    {"BadOnly", {"verify", "-q", "ean8"}, "(standard input):2: 96385070 bad (expected 4)\n(standard input):3: x\terror: "
     "character 1 is not a digit\n", 2, {":3: 'x'"}, 1, Input::kFile, "96385074\n96385070\nx\n96385074\n"},
    {"BadOnlyJsonl", {"verify", "--bad-only", "-f", "jsonl", "ean8"},
     "{\"file\":\"(standard input)\",\"line\":2,\"item\":\"96385070\",\"answer\":\"4\",\"status\":\"bad\"}\n", 1, {}, 0,
     Input::kPipe, "96385074\n96385070\n"},
    {"BadOnlyArguments", {"verify", "-q", "-f", "csv", "ean8", "96385074", "96385070"}, ",2,96385070,4,bad,\r\n", 1},
    {"BadOnlyIsForVerify", {"check", "-q", "ean8", "9638507"}, "", 2, {"bcx: "}, -1},

    // Files: -i FILE (repeatable, - for standard input); words are items.
    script("FilesNameTheirLines",
           "printf '400638133393\\n12\\n' > a && printf 'x\\n' > b && exec $BCX check ean13 -i a -i - -i b",
           "1\n12\terror: 2 digits; ean13 data has 12\n7\nx\terror: character 1 is not a digit\n", 2,
           {"bcx: a:2: '12'", "bcx: b:1: 'x'"}, 2, "590123412345\n"),
    script("FilesMissingOneGoesOn", "printf '9638507\\n' > a && exec $BCX check ean8 -i nope -i a", "4\n", 2,
           {"bcx: nope: No such file or directory"}, 1),
    script("FileNameTakenAsItem", "printf '9638507\\n' > in1.txt && exec $BCX check ean8 in1.txt",
           "in1.txt\terror: character 1 is not a digit\n", 2, {"(to read the file, use -i in1.txt)"}, 1),
    {"ItemsAndInputsBoth", {"check", "ean8", "-i", "-", "9638507"}, "", 2, {"give items or -i FILE, not both"}, 1},
    script("InputIsOutput", "printf '12345\\n' > f && $BCX complete 2of5 -j 1 < f >> f; echo \"st=$?\"; cat f", "st=2\n12345\n", 0,
           {"bcx: (standard input): input file is output file"}, 1),
    script("InputIsOutputNamed", "printf '12345\\n' > f && $BCX complete 2of5 -i f >> f; echo \"st=$?\"; cat f", "st=2\n12345\n", 0,
           {"bcx: f: input file is output file"}, 1),

    // Every write is checked: one message and exit 2.
    script("FullDiskArguments", "exec $BCX check ean13 400638133393 > /dev/full", "", 2,
           {"bcx: cannot write standard output: No space left on device"}, 1),
    script("FullDiskStream", "printf '400638133393\\n' > a && exec $BCX check ean13 -i a > /dev/full", "", 2,
           {"cannot write standard output"}, 1),
    script("FullDiskCall", "exec $BCX call bcxGetEvenSum 12 > /dev/full", "", 2, {"cannot write standard output"}, 1),
    script("FullDiskHelp", "exec $BCX --help > /dev/full", "", 2, {"cannot write standard output"}, 1),
    script("FullDiskCommandHelp", "exec $BCX verify --help > /dev/full", "", 2, {"cannot write standard output"}, 1),
    script("FullDiskVersion", "exec $BCX --version > /dev/full", "", 2, {"cannot write standard output"}, 1),
    // Standard output closed: nothing can be written, and bcx says so.
    script("StdoutClosed", "printf '400638133393\\n' > f && exec $BCX verify ean13 -i f >&-", "", 2,
           {"standard output is closed"}, 1),
    script("StdoutClosedArguments", "exec $BCX check ean13 400638133393 >&-", "", 2, {"standard output is closed"}, 1),
    // Compressed input, by its content whatever its name, from a file or a pipe.
    script("GzipFile", "printf '400638133393\\n590123412345\\n' | gzip > f.txt && exec $BCX check ean13 -i f.txt", "1\n7\n", 0,
           {}, 0),
    script("GzipPipe", "printf '400638133393\\n590123412345\\n' | gzip | exec $BCX check ean13", "1\n7\n", 0, {}, 0),
    script("GzipTruncated", "seq 100000 | sed 's/.*/400638133393/' | gzip > f.gz && head -c 2000 f.gz > t.gz && "
           "$BCX check ean13 -s -i t.gz > out; st=$?; grep -cv '^1$' out; exit $st",
           "0\n", 2, {"bcx: t.gz: truncated gzip data"}, 1),
    script("XzFile", "printf '9638507\\n' | xz > f && exec $BCX check ean8 -i f", "4\n", 0, {}, 0),
    // Decoded as read: a compressed line too long to hold stays bounded too.
    script("HugeLineGzipPipe", "head -c 100000000 /dev/zero | tr '\\0' 7 | gzip -1 | exec $BCX check ean13",
           kSevens + kTooLong, 2, {":1: '7777", "too long"}, 1, "", 64 * 1024),

    // A closed pipe still ends bcx by SIGPIPE, as for any filter.
    script("ClosedPipe", "yes 400638133393 | head -n 300000 > a && { $BCX check ean13 -i a; echo \"st=$?\" >&2; } | head -c 2",
           "1\n", 0, {"st=141"}, 1),

    // Bounded memory: a line too long to hold is rejected by its start.
    script("HugeLinePipe", "head -c 300000000 /dev/zero | tr '\\0' 7 | exec $BCX check ean13", kSevens + kTooLong, 2,
           {":1: '7777", "too long"}, 1, "", 64 * 1024),
    script("HugeLineFile", "head -c 100000000 /dev/zero | tr '\\0' 7 > f && printf '\\n9638507' >> f && exec $BCX check ean8 -i f",
           kSevens + kTooLong + "4\n", 2, {"f:1: '7777"}, 1, "", 64 * 1024),
    script("LongLinesAllThreadsPipe",
           "for i in 1 2 3 4 5 6 7 8; do head -c 20000000 /dev/zero | tr '\\0' 7; echo; done | exec $BCX check ean13",
           kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong +
               kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong,
           2, {":8: '7777"}, 8, "", 64 * 1024),
    script("LongLinesAllThreadsFile",
           "for i in 1 2 3 4 5 6 7 8; do head -c 20000000 /dev/zero | tr '\\0' 7; printf '\\r\\n'; done > f && exec $BCX check ean13 -i f",
           kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong +
               kSevens + kTooLong + kSevens + kTooLong + kSevens + kTooLong,
           2, {"f:8: '7777"}, 8, "", 64 * 1024),
    script("ZeroDeviceUnderMemoryLimit", "head -c 500000000 /dev/zero | (ulimit -v 1000000 && exec $BCX check ean13)",
           std::string(64, '\0') + "..." + kTooLong, 2, {":1: '\\x00\\x00", "too long"}, 1, "", 64 * 1024),
    // 200 workers' buffers do not fit: a message and exit 2. A file gets
    // no more workers than it has blocks, so a small one fits.
    script("ThreadsBeyondMemoryLimit", "printf '9638507\\n' | (ulimit -v 60000 && exec $BCX check ean8 -j 200)", "", 2,
           {"bcx: "}, 1),
    // Blocks waiting for their turn share one bound, whatever the number of
    // workers: empty lines in jsonl print 80 times what they read.
    script("ManyWorkersShareTheBound",
           "yes '' | head -n 4000000 | $BCX check ean13 --format jsonl -j 32 2>/dev/null | tail -n 1",
           "{\"item\":\"\",\"answer\":null,\"status\":\"error\",\"reason\":\"empty item, expected digits\"}\n", 0, {}, 0,
           "", 64 * 1024),
    script("SmallFileFewerWorkers", "printf '9638507\\n' > a && ulimit -v 60000 && exec $BCX check ean8 -j 200 -i a", "4\n",
           0, {}, 0),
    // A file that shrinks under bcx: reported, at any thread count.
    script("FileTruncatedWhileRead",
           "yes 400638133393 | head -n 2000000 > f && { $BCX check ean13 -j 1 -i f; echo \"st=$?\" >&2; } | "
           "{ sleep 0.3; : > f; cat > /dev/null; }",
           "", 0, {"bcx: f: input changed while being read", "st=2"}, 2),
    script("FileTruncatedWhileReadThreads",
           "yes 400638133393 | head -n 2000000 > f && { $BCX check ean13 -j 4 -i f; echo \"st=$?\" >&2; } | "
           "{ sleep 0.3; : > f; cat > /dev/null; }",
           "", 0, {"bcx: f: input changed while being read", "st=2"}, 2),

    // Threads: as many workers as the CPUs the process may run on (two
    // here, the main thread one of them), counted while bcx waits for input.
    script("ThreadsFollowAffinity",
           "sleep 3 | taskset -c 0,1 $BCX check ean13 & p=$!; sleep 1.5; cat /proc/$p/comm; ls /proc/$p/task | wc -l; wait",
           "bcx\n2\n", 0, {}, 0),

    // The front end's own errors carry the bcx: prefix; verify names CODE.
    {"OptionErrorPrefixed", {"check", "ean13", "-j", "x"}, "", 2, {"bcx: "}, -1},
    script("VerifyHelpSaysCode", "$BCX verify --help | grep -c DATA; $BCX verify --help | grep -q 'SYMBOLOGY \\[CODE...\\]' && echo ok",
           "0\nok\n", 0, {}, 0),
};
// clang-format on

void PrintTo(const Row& row, std::ostream* os) {
  if (!row.shell.empty()) {
    *os << row.shell;
    return;
  }
  *os << "bcx";
  for (const auto& a : row.args) *os << " '" << a << "'";
}

class Bcx : public ::testing::TestWithParam<Row> {};

// A sanitizer reserves terabytes of address space, adds its shadow memory
// and may run a thread of its own: the rows on memory limits, peak memory
// and the thread count measure bcx only without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizer = true;
#else
constexpr bool kSanitizer = false;
#endif
#else
constexpr bool kSanitizer = false;
#endif

TEST_P(Bcx, PrintsAndExits) {
  const Row& row = GetParam();
  if (kSanitizer && (row.maxRssKb > 0 || row.shell.find("ulimit -v") != std::string::npos ||
                     row.shell.find("/task") != std::string::npos))
    GTEST_SKIP() << "measures memory or threads, which the sanitizer changes";
#if defined(BCX_TOOL_EMULATOR)
  // The limit would bind the emulator, which reserves the guest's whole
  // address space up front, before bcx itself.
  if (row.shell.find("ulimit -v") != std::string::npos)
    GTEST_SKIP() << "a memory limit cannot be set for bcx alone under qemu-user";
  // qemu-user's own memory grows with every guest thread, so a memory bound
  // set with many workers would measure the emulator.
  if (row.maxRssKb > 0 && row.shell.find(" -j ") != std::string::npos)
    GTEST_SKIP() << "qemu-user's memory grows with the guest's threads";
  // A row that changes bcx's input after a fixed sleep expects bcx to be
  // reading by then; under the emulator its start-up alone can take longer.
  if (row.shell.find("sleep ") != std::string::npos)
    GTEST_SKIP() << "timed against a sleep, which bcx's start-up under qemu-user can outlast";
#endif
  const auto r = row.shell.empty() ? runBcx(row.args, row.input, row.stdinText)
                                   : bcx::cli_test::runShell(row.shell, row.input, row.stdinText);
  EXPECT_EQ(r.out, row.out);
  EXPECT_EQ(r.status, row.status) << "stderr: " << r.err;
  for (const auto& s : row.errHas)
    EXPECT_NE(r.err.find(s), std::string::npos) << "stderr lacks: " << s << "\n" << r.err;
  int lines = 0;
  countLinesOf(r.err, lines);
  if (row.errLines >= 0) {
    EXPECT_EQ(lines, row.errLines) << r.err;
  }
  if (row.maxRssKb > 0) {
    EXPECT_LT(r.maxRssKb, row.maxRssKb);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Bcx, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& p) { return std::string(p.param.name); });

// The help names every command and symbology, with examples.
TEST(BcxHelp, NamesEveryCommandAndSymbology) {
  const auto r = runBcx({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* s : {"check", "complete", "verify", "call", "ean8", "ean13", "upca", "sscc", "2of5", "postnet",
                        "ean2", "ean5", "Examples:", "bcx complete ean13 400638133393"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

TEST(BcxHelp, EachCommandHasExamples) {
  for (const char* cmd : {"check", "complete", "verify", "convert", "call"}) {
    const auto r = runBcx({cmd, "--help"});
    EXPECT_EQ(r.status, 0) << cmd;
    EXPECT_NE(r.out.find(std::string("  bcx ") + cmd + " "), std::string::npos) << cmd << ":\n" << r.out;
  }
  const auto call = runBcx({"call", "--help"});
  for (const char* s :
       {"bcxDivStr TEXT TEXT [BUFFER [BUFFER]]", "bcxMIN3 DOUBLE DOUBLE DOUBLE", "@null", "@out", "@same"})
    EXPECT_NE(call.out.find(s), std::string::npos) << s;
}

// Each command's help lists the options and symbologies it takes, and no
// other.
TEST(BcxHelp, EachCommandListsWhatItTakes) {
  struct HelpRow {
    const char* command;
    std::vector<std::string> has;
    std::vector<std::string> hasNot;
  };
  const HelpRow rows[] = {
      {"check",
       {"--summary", "--silent", "--header", " isbn10 ", " issn ", " gtin ", "ean2", "ean5"},
       {"--bad-only", "gs1"}},
      {"complete", {"--summary", "--silent", " isbn10 ", " gtin "}, {"--bad-only", "gs1", "ean2", "ean5"}},
      {"verify", {"--bad-only", "--summary", "gs1", " issn "}, {"ean2", "ean5"}},
      {"convert",
       {"FORM", "gtin14", "isbn13", "isbn10", "issn13", "--summary", "--header"},
       {"--bad-only", "SYMBOLOGY"}},
  };
  for (const HelpRow& row : rows) {
    const auto r = runBcx({row.command, "--help"});
    EXPECT_EQ(r.status, 0) << row.command;
    for (const auto& s : row.has) EXPECT_NE(r.out.find(s), std::string::npos) << row.command << " lacks " << s;
    for (const auto& s : row.hasNot) EXPECT_EQ(r.out.find(s), std::string::npos) << row.command << " has " << s;
  }
}

// The man page holds every command and option of the help, and examples
// one a line.
TEST(BcxHelp, ManPageDocumentsEveryCommandAndOption) {
  const auto r = runBcx({"--man-page"});
  EXPECT_EQ(r.status, 0);
  for (const char* s : {".SS check", ".SS complete", ".SS verify", ".SS convert", ".SS call", "\\-\\-input",
                        "\\-\\-format", "\\-\\-compact", "\\-\\-jobs", "\\-\\-summary", "\\-\\-silent",
                        "\\-\\-bad\\-only", "\\-\\-header", ".SH EXAMPLES", ".SH EXIT STATUS"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  const std::size_t examples = r.out.find(".SH EXAMPLES\n.nf\n");
  ASSERT_NE(examples, std::string::npos);
  const std::size_t end = r.out.find(".fi\n", examples);
  // Every line of the block is one command line.
  std::size_t lines = 0;
  for (std::size_t at = examples + 17; at < end; at = r.out.find('\n', at) + 1, ++lines)
    EXPECT_EQ(r.out.compare(at, 4, "bcx "), 0) << r.out.substr(at, 40);
  EXPECT_GE(lines, 10u);
}

// Many lines through both ways of reading: the same answers in the same order.
TEST(BcxStdin, LargeBatchFromFileAndPipeAgree) {
  std::string input, expect;
  for (int i = 0; i < 200000; ++i) {
    std::string data = std::to_string(100000000000LL + i * 7919LL);  // 12 digits
    input += data + (i % 3 == 0 ? "\r\n" : "\n");
    if (i < 5) expect += runBcx({"check", "ean13", data}).out;  // spot answers by argument
  }
  const auto file = runBcx({"check", "ean13"}, Input::kFile, input);
  const auto pipe = runBcx({"check", "ean13"}, Input::kPipe, input);
  ASSERT_EQ(file.status, 0) << file.err;
  ASSERT_EQ(pipe.status, 0) << pipe.err;
  EXPECT_EQ(file.out.size(), 400000u);
  EXPECT_EQ(file.out, pipe.out);
  EXPECT_EQ(file.out.substr(0, expect.size()), expect);
}

const bool kIgnorePipeSignals = [] {
  std::signal(SIGPIPE, SIG_IGN);  // a tool that exits early closes the feeder's pipe
  return true;
}();

}  // namespace
