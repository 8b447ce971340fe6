// The check, complete and verify commands on one item: the job, the
// screening of an item (digits only, the symbology's length and prefix) and
// its answer. Its record is written by records.h, its message by
// messages.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "out_buf.h"
#include "symbologies.h"

namespace bcx::tool {

enum class Command { kCheck, kComplete, kVerify, kConvert };
enum class Format { kText, kTsv, kCsv, kJsonl };

std::string_view commandName(Command c);

struct Conversion;

struct Job {
  Command command;
  const Symbology* symbology;  // convert: the form's own symbology, for the engine

  Format format = Format::kText;
  bool compact = false;                    // drop spaces, hyphens and dots before screening
  bool badOnly = false;                    // verify: print only bad and rejected items, with where they are
  bool silent = false;                     // no message for a rejected item
  bool summary = false;                    // counts of each input's lines and outcomes at the end
  bool header = false;                     // csv and tsv: a first row that names the fields
  const Conversion* conversion = nullptr;  // convert: the form
};

// Items longer than this are rejected as too long without being held
// whole: far beyond any symbology's item, and small enough that a worker's
// buffer stays small.
inline constexpr std::size_t kMaxItem = 4096;

// Why an item was not taken.
struct Problem {
  enum Kind : uint8_t { kEmpty, kNotDigit, kLength, kTooShort, kTooLong, kPrefix, kSyntax, kReason } kind = kEmpty;
  std::size_t position = 0;  // kNotDigit, kSyntax: offset of the fault
  std::size_t length = 0;    // the item's length
  std::string detail = {};   // kSyntax: what is wrong; kReason: the whole reason
};

// True if every byte of text[0, len) is a digit, as the library's isDigit
// says (a fast form of it; the tests hold the two equal).
bool allDigits(const char* text, std::size_t len);

enum class Outcome : uint8_t { kOk, kBad, kInvalid };

// A place in a block's output where the writer puts an item's line number.
struct LineMark {
  std::size_t outOffset;
  uint64_t line;  // within the block, from 0
};

// Where an item came from, for messages and for --bad-only records.
struct Where {
  std::string_view file;                       // "" for a command-line argument
  uint64_t line;                               // from 1 (the argument's number for one)
  std::vector<LineMark>* lineMarks = nullptr;  // if set, line is within a block, and marked
};

inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The item without the blanks (spaces, tabs) that end it.
std::string_view trimBlanks(std::string_view s);

// Screens item[0, len) (after the clean-up the job asks for) and appends
// its record to out; a rejected item's reason is left in why. item[len]
// need not be anything in particular: the item is copied before the
// library sees it.
Outcome processItem(const Job& job, std::string_view item, const Where& where, OutBuf& out, Problem& why);

}  // namespace bcx::tool
