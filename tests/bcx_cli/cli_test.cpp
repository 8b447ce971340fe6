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
};

std::string countLinesOf(const std::string& s, int& n) {
  n = 0;
  for (char c : s) n += c == '\n';
  return s;
}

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
    {"StdinCrAtEnd", {"check", "ean8"}, "4\n", 0, {}, 0, Input::kFile, "9638507\r"},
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
    {"NoCommand", {}, "", 2, {"check complete verify call"}, 1},
    {"UnknownCommand", {"chek", "ean13", "1"}, "", 2, {"unknown command 'chek'", "check complete verify call"}, 1},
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
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << "bcx";
  for (const auto& a : row.args) *os << " '" << a << "'";
}

class Bcx : public ::testing::TestWithParam<Row> {};

TEST_P(Bcx, PrintsAndExits) {
  const Row& row = GetParam();
  const auto r = runBcx(row.args, row.input, row.stdinText);
  EXPECT_EQ(r.out, row.out);
  EXPECT_EQ(r.status, row.status) << "stderr: " << r.err;
  for (const auto& s : row.errHas) EXPECT_NE(r.err.find(s), std::string::npos) << "stderr lacks: " << s << "\n" << r.err;
  int lines = 0;
  countLinesOf(r.err, lines);
  if (row.errLines >= 0) {
    EXPECT_EQ(lines, row.errLines) << r.err;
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
  for (const char* cmd : {"check", "complete", "verify", "call"}) {
    const auto r = runBcx({cmd, "--help"});
    EXPECT_EQ(r.status, 0) << cmd;
    EXPECT_NE(r.out.find(std::string("  bcx ") + cmd + " "), std::string::npos) << cmd << ":\n" << r.out;
  }
  const auto call = runBcx({"call", "--help"});
  for (const char* s : {"bcxDivStr TEXT TEXT [BUFFER [BUFFER]]", "bcxMIN3 DOUBLE DOUBLE DOUBLE", "@null", "@out", "@same"})
    EXPECT_NE(call.out.find(s), std::string::npos) << s;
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
