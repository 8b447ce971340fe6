// The stream engine of bcx (blocks, threads, reading a file by offset)
// against a plain line-by-line reference that hands each line to the same
// item code: every input, every block size and thread count must print the
// same bytes and end with the same status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "common/text.h"
#include "items.h"
#include "messages.h"
#include "records.h"
#include "stream/block.h"
#include "stream_run.h"

namespace {

using namespace bcx::tool;
using bcx::tool::test::Printed;
using bcx::tool::test::viaStream;

// The plain path: split at LF or CRLF, one item at a time, a line too long
// to hold rejected by its start.
Printed reference(const Job& job, std::string input) {
  Printed p;
  OutBuf out;
  Problem why;
  uint64_t line = 0, bad = 0, rejected = 0;
  const std::string name = "in";
  if (input.starts_with("\xef\xbb\xbf")) input.erase(0, 3);
  for (std::size_t at = 0; at < input.size();) {
    std::size_t e = input.find('\n', at);
    const bool ended = e != std::string::npos;
    if (!ended) e = input.size();
    const std::size_t next = e + 1;
    // CRLF ends a line as LF does; a CR anywhere else is data.
    if (ended && e > at && input[e - 1] == '\r') --e;
    const std::string raw = input.substr(at, e - at);
    const Where where{name, ++line};
    if (raw.size() > kMaxItem) {
      why = Problem{};
      why.kind = Problem::kTooLong;
      why.length = kMaxItem + 1;
      putRejected(job, raw.substr(0, kShownBytes + 1), why, where, out);
      ++rejected;
      if (!job.silent) p.err += problemMessage(job, raw.substr(0, kShownBytes + 1), why, where) + "\n";
    } else {
      const std::string_view item = trimBlanks(raw);
      switch (processItem(job, item, where, out, why)) {
        case Outcome::kOk: break;
        case Outcome::kBad: ++bad; break;
        case Outcome::kInvalid:
          ++rejected;
          if (!job.silent) p.err += problemMessage(job, item.substr(0, kShownBytes + 1), why, where) + "\n";
          break;
      }
    }
    at = next;
  }
  p.out.assign(out.data(), out.size());
  p.status = rejected != 0 ? kExitTrouble : bad != 0 ? kExitBad : kExitOk;
  if (job.summary) {
    const std::string counts = std::to_string(line) + (line == 1 ? " line, " : " lines, ") +
                               std::to_string(line - bad - rejected) + " ok, " + std::to_string(bad) + " bad, " +
                               std::to_string(rejected) + " rejected\n";
    p.err += "bcx: " + name + ": " + counts + "bcx: total: " + counts;
  }
  return p;
}

// Lines of every kind: good data and codes, wrong lengths, non-digits, a
// NUL, empty lines, trailing blanks, LF, CRLF and CR ends, some lines far
// longer than a block and some too long to hold. With a larger spread
// most lines are good ones ended by LF, in runs long enough for the fast
// path's groups, with a fault now and then among them.
std::string mixedInput(std::mt19937& rng, std::size_t lines, std::size_t typical, std::size_t longFactor,
                       bool finalNewline, int spread = 19) {
  std::string s;
  std::uniform_int_distribution<int> kind(0, spread), digit('0', '9');
  for (std::size_t i = 0; i < lines; ++i) {
    std::size_t len = typical;
    const int k = kind(rng);
    if (k == 0) len = 0;
    if (k == 1) len = typical + 1;
    if (k == 2) len = typical * longFactor + 7;
    if (k == 5) len = kMaxItem + (i % 3);
    if (k == 6 && longFactor > 100) len = 3 * kMaxItem + 5;
    for (std::size_t j = 0; j < len; ++j) s += static_cast<char>(digit(rng));
    if (k == 3 && len > 0) s[s.size() - 1 - len / 2] = 'x';
    if (k == 4 && len > 0) s[s.size() - 1] = '\0';
    if (k == 7) s += " \t";
    s += k >= 20 ? "\n" : k % 3 == 0 ? "\r\n" : k % 5 == 1 ? "\r" : "\n";
  }
  if (!finalNewline && !s.empty()) {
    s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
  }
  return s;
}

struct Setting {
  Command command;
  const char* symbology;
  Format format = Format::kText;
  bool compact = false;
  bool badOnly = false;
  bool silent = false;
  bool summary = false;
};

TEST(BcxStream, SameAsLineByLineForEveryBlockSizeAndThreadCount) {
  std::mt19937 rng(20261222);
  // The fast path (text, fixed length) and the general one (the other
  // formats, --compact, --bad-only, any length) must agree with the
  // reference alike.
  const Setting settings[] = {{Command::kCheck, "ean13"},
                              {Command::kVerify, "ean13"},
                              {Command::kComplete, "2of5"},
                              {Command::kVerify, "sscc"},
                              {Command::kComplete, "upca", Format::kCsv, true},
                              {Command::kVerify, "ean8", Format::kJsonl, false, true},
                              {Command::kCheck, "gtin14", Format::kTsv},
                              {Command::kVerify, "ean13", Format::kText, false, false, false, true},
                              {Command::kVerify, "isbn10", Format::kText, false, false, true, true},
                              {Command::kComplete, "issn", Format::kCsv, false, false, true},
                              {Command::kVerify, "gs1", Format::kJsonl}};
  for (const auto& setting : settings) {
    const Job job{setting.command, findSymbology(setting.symbology),
                  setting.format,  setting.compact,
                  setting.badOnly, setting.silent,
                  setting.summary};
    ASSERT_NE(job.symbology, nullptr);
    const std::size_t typical =
        job.symbology->dataLength == 0 ? 9 : job.symbology->dataLength + (setting.command == Command::kVerify ? 1 : 0);
    for (bool finalNewline : {true, false}) {
      // Tiny blocks make a block per byte or two: a shorter input there.
      const std::string small = mixedInput(rng, 150, typical, 4, finalNewline);
      const std::string large = mixedInput(rng, 3000, typical, 300, finalNewline);
      const std::string clean = mixedInput(rng, 4000, typical, 300, finalNewline, 1000);
      const Printed wantSmall = reference(job, small), wantLarge = reference(job, large),
                    wantClean = reference(job, clean);
      ASSERT_TRUE(!wantLarge.err.empty() || setting.silent);
      for (std::size_t block : std::initializer_list<std::size_t>{5, 4096, 1 << 16, 0}) {
        const bool tiny = block < 4096 && block != 0;
        // Block 0 stands for the clean input in blocks of 4096.
        const std::string& input = tiny ? small : block == 0 ? clean : large;
        const Printed& want = tiny ? wantSmall : block == 0 ? wantClean : wantLarge;
        if (block == 0) block = 4096;
        for (unsigned jobs : {1u, 3u, 8u}) {
          for (bool pipeInput : {false, true}) {
            SCOPED_TRACE(std::string(commandName(setting.command)) + " " + setting.symbology + " block " +
                         std::to_string(block) + " jobs " + std::to_string(jobs) + (pipeInput ? " pipe" : " file") +
                         (finalNewline ? "" : " no final newline"));
            const Printed got = viaStream(job, input, pipeInput, {jobs, block});
            EXPECT_EQ(got.status, want.status);
            EXPECT_EQ(got.out, want.out);
            EXPECT_EQ(got.err, want.err);
          }
        }
      }
    }
  }
}

TEST(BcxStream, Gs1ItemsOfEverySyntaxSameAsLineByLine) {
  // Each worker reuses one GS1 message for its items: whatever came before,
  // an item answers as it does alone.
  const std::string items[] = {"(01)09501101530003(17)261231(10)AB12",
                               "(01)09501101530003(17)261331",
                               "(10)AB",
                               "]d20109501101530003\x1d"
                               "10AB12",
                               "https://example.com/01/09501101530003/10/AB%2F12?17=261231",
                               "https://example.com/01/09501101530003/21/S/10/B",
                               "(01",
                               "",
                               "(01)09501101530003\r",
                               "(00)106141411234567897(02)09501101530003(37)12"};
  std::mt19937 rng(27);
  std::string input;
  for (int i = 0; i < 3000; ++i) input += items[rng() % std::size(items)] + "\n";
  for (Format format : {Format::kText, Format::kJsonl}) {
    const Job job{Command::kVerify, findSymbology("gs1"), format};
    const Printed want = reference(job, input);
    for (unsigned jobs : {1u, 3u, 8u}) {
      const Printed got = viaStream(job, input, jobs == 3, {jobs, 4096});
      EXPECT_EQ(got.status, want.status);
      EXPECT_EQ(got.out, want.out);
      EXPECT_EQ(got.err, want.err);
    }
  }
}

TEST(BcxStream, LineEndsFoundAsByteByByte) {
  // Every length up to a few words, line ends and their neighbours anywhere.
  std::mt19937 rng(26);
  const std::string bytes =
      "\n\r\x0b\x0c\x0e\x8a\x8d"
      "0A";
  for (int round = 0; round < 20000; ++round) {
    std::string s(rng() % 40, '0');
    for (auto& c : s) c = rng() % 4 == 0 ? bytes[rng() % bytes.size()] : static_cast<char>('0' + rng() % 10);
    char* begin = s.data();
    char* stop = begin + s.size();
    char* plain = begin;
    while (plain < stop && !bcx::tool::stream::isEnd(*plain)) ++plain;
    ASSERT_EQ(bcx::tool::stream::findLineEnd(begin, stop), plain) << s;
  }
}

TEST(BcxStream, EmptyAndNewlineOnlyInputs) {
  const Job job{Command::kCheck, findSymbology("ean8")};
  for (const std::string input : {"", "\n", "\r\n", "\n\n", "9638507", "9638507\r", "\r", "\r\r", "\n\r",
                                  "\xef\xbb\xbf"
                                  "9638507\n",
                                  "\xef\xbb\xbf", "\xef\xbb"}) {
    const Printed want = reference(job, input);
    for (bool pipeInput : {false, true}) {
      for (unsigned jobs : {1u, 4u}) {
        const Printed got = viaStream(job, input, pipeInput, {jobs, 3});
        EXPECT_EQ(got.out, want.out) << "input of " << input.size() << " bytes";
        EXPECT_EQ(got.err, want.err);
        EXPECT_EQ(got.status, want.status);
      }
    }
  }
}

// The fast path of every fixed-length symbology and command against the
// export's own answers, written out here, in runs long enough for its
// groups; lines that are not its (odd characters, a wrong length, a
// blank) end runs and print what the plain path prints.
TEST(BcxStream, FastPathAnswersAreTheExportsAnswers) {
  std::mt19937 rng(15);
  const std::string odd[] = {"x", "\x80", " ", "-", "/", ":"};
  for (const Symbology& sym : symbologies()) {
    if (isGs1(sym) || sym.dataLength == 0 || !sym.prefixes.empty()) continue;
    for (Command command : {Command::kCheck, Command::kComplete, Command::kVerify}) {
      const Job job{command, &sym};
      std::string input, want;
      OutBuf plain;
      Problem why;
      for (int line = 1; line <= 300; ++line) {
        std::string data;
        for (std::size_t i = 0; i < sym.dataLength; ++i) data += static_cast<char>('0' + rng() % 10);
        const int32_t right = sym.checkDigit(data.c_str());
        const std::string check = checkText(sym, right);
        std::string item = data;
        if (command == Command::kVerify)
          item += line % 7 == 0 ? std::to_string((right + 1) % 10) : check;  // one code in seven bad
        if (line % 37 == 0) {
          // Not for the fast path: one odd character in the item.
          item[rng() % item.size()] = odd[rng() % std::size(odd)][0];
          plain.clear();
          processItem(job, item, Where{"in", static_cast<uint64_t>(line)}, plain, why);
          want.append(plain.data(), plain.size());
        } else if (command == Command::kCheck) {
          want += check + "\n";
        } else if (command == Command::kComplete) {
          want += data + check + "\n";
        } else {
          want +=
              item + (item.back() == check.back() && check.size() == 1 ? " ok\n" : " bad (expected " + check + ")\n");
        }
        input += item + (line % 50 == 0 ? "\r\n" : "\n");
      }
      for (unsigned jobs : {1u, 3u}) {
        for (bool pipeInput : {false, true}) {
          SCOPED_TRACE(std::string(commandName(command)) + " " + std::string(sym.name) + " jobs " +
                       std::to_string(jobs) + (pipeInput ? " pipe" : " file"));
          const Printed got = viaStream(job, input, pipeInput, {jobs, 1024});
          EXPECT_EQ(got.out, want);
        }
      }
    }
  }
}

// GTINs of every length in one feed, with lines of other lengths, CRLF
// ends, a non-digit now and then, empty lines and a last line without its
// LF: the mixed-length fast path answers as the plain path, line by line.
TEST(BcxStream, MixedGtinFastPathIsThePlainPath) {
  std::mt19937 rng(2027);
  const std::size_t lengths[] = {7, 8, 11, 12, 13, 14, 7, 8, 11, 12, 13, 14, 0, 1, 6, 9, 15, 16, 20};
  for (Command command : {Command::kCheck, Command::kComplete, Command::kVerify}) {
    const Job job{command, findSymbology("gtin")};
    std::string input;
    for (int line = 0; line < 4000; ++line) {
      const std::size_t len = lengths[rng() % std::size(lengths)];
      std::string item;
      for (std::size_t i = 0; i < len; ++i) item += static_cast<char>('0' + rng() % 10);
      if (line % 41 == 0 && len > 0) item[rng() % len] = "x/:\x80 "[rng() % 5];
      input += item + (line % 23 == 0 ? "\r\n" : "\n");
    }
    input += "4006381333931";
    const Printed want = reference(job, input);
    for (unsigned jobs : {1u, 3u}) {
      for (bool pipeInput : {false, true}) {
        SCOPED_TRACE(std::string(commandName(command)) + " jobs " + std::to_string(jobs) +
                     (pipeInput ? " pipe" : " file"));
        const Printed got = viaStream(job, input, pipeInput, {jobs, 1000});
        EXPECT_EQ(got.out, want.out);
        EXPECT_EQ(got.err, want.err);
        EXPECT_EQ(got.status, want.status);
      }
    }
  }
}

// The eight-byte digit test agrees with the library's isDigit for every byte
// value in every position of a word and in the tail.
TEST(BcxItems, AllDigitsMatchesIsDigitOnEveryByte) {
  for (std::size_t len : std::initializer_list<std::size_t>{1, 7, 8, 9, 13, 16, 17}) {
    for (std::size_t at = 0; at < len; ++at) {
      for (int c = 0; c < 256; ++c) {
        std::string s(len, '5');
        s[at] = static_cast<char>(c);
        ASSERT_EQ(allDigits(s.data(), len), bcx::isDigit(static_cast<char>(c))) << "byte " << c << " at " << at;
      }
    }
  }
}

}  // namespace
