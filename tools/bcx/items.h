// The check, complete and verify commands on one item: the symbologies and
// the names they are also known by, the screening of an item (digits only,
// the symbology's length and prefix), and the record each item prints in
// each output format. Every check digit comes from the library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bcxlib.h"

namespace bcx::tool {

using CheckFn = decltype(&::bcxGetEan13CheckDigit);

struct Symbology {
  std::string_view name;      // as typed on the command line, lower case
  std::string_view title;     // as printed in the help
  std::size_t dataLength;     // data digits; 0 = any number of at least one
  bool checkInCode;           // the check digit ends the printed code (not for the add-ons)
  CheckFn checkDigit;         // the library's calculator; null for gs1
  std::string_view example;   // data for the help
  std::string_view prefixes;  // data must begin with one of these ("978 979"); empty = any
  std::string_view computedBy = {};  // for an alias, the symbology whose calculator answers
};

// Every symbology, in the order the help lists them.
std::span<const Symbology> symbologies();
// The symbology of that name, compared case-insensitively; nullptr if none.
const Symbology* findSymbology(std::string_view name);
// "ean8 ean13 ..." for messages.
std::string symbologyNames();
// GS1 element strings (verify only) have their own checker.
bool isGs1(const Symbology& s);

enum class Command { kCheck, kComplete, kVerify };
enum class Format { kText, kTsv, kCsv, kJsonl };

std::string_view commandName(Command c);
// text tsv csv jsonl; false if the name is none of them.
bool parseFormat(std::string_view name, Format& f);

struct Job {
  Command command;
  const Symbology* symbology;
  Format format = Format::kText;
  bool compact = false;  // drop spaces, hyphens and dots before screening
  bool badOnly = false;  // verify: print only bad and rejected items, with where they are
};

// Items longer than this are rejected as too long without being held
// whole: far beyond any symbology's item, and small enough that a worker's
// buffer stays small.
inline constexpr std::size_t kMaxItem = 4096;

// Why an item was not taken.
struct Problem {
  enum Kind : uint8_t { kEmpty, kNotDigit, kLength, kTooShort, kTooLong, kPrefix, kSyntax } kind = kEmpty;
  std::size_t position = 0;  // kNotDigit, kSyntax: offset of the fault
  std::size_t length = 0;    // the item's length
  std::string detail = {};   // kSyntax: what is wrong
};

// True if every byte of text[0, len) is a digit, as the library's isDigit
// says (a fast form of it; the tests hold the two equal).
bool allDigits(const char* text, std::size_t len);

enum class Outcome : uint8_t { kOk, kBad, kInvalid };

// A byte buffer that only grows, keeping its bytes; new bytes are left
// uncleared, since they are always written before they are read.
class Bytes {
 public:
  char* data() { return p_.get(); }
  const char* data() const { return p_.get(); }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t i) { return p_[i]; }
  // At least n bytes.
  void resize(std::size_t n) {
    if (n <= size_) return;
    auto q = std::make_unique_for_overwrite<char[]>(n);
    if (size_ != 0) std::memcpy(q.get(), p_.get(), size_);
    p_ = std::move(q);
    size_ = n;
  }

 private:
  std::unique_ptr<char[]> p_;
  std::size_t size_ = 0;
};

// Output bytes that grow but are never given back, so a buffer reused for
// block after block stops allocating once it has reached its working size.
class OutBuf {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  const char* data() const { return bytes_.data(); }
  // Room for n more bytes at the end.
  char* room(std::size_t n) {
    if (bytes_.size() - size_ < n) bytes_.resize(std::max(bytes_.size() * 2, size_ + n + 4096));
    return bytes_.data() + size_;
  }
  void commit(char* end) { size_ = static_cast<std::size_t>(end - bytes_.data()); }
  // Room for n bytes in all, allocated now.
  void reserve(std::size_t n) { bytes_.resize(n); }
  void append(std::string_view s) {
    char* p = room(s.size());
    s.copy(p, s.size());
    commit(p + s.size());
  }

 private:
  Bytes bytes_;
  std::size_t size_ = 0;
};

// A place in a block's output where the writer puts an item's line number.
struct LineMark {
  std::size_t outOffset;
  uint64_t line;  // within the block, from 0
};

// Where an item came from, for messages and for --bad-only records.
struct Where {
  std::string_view file;                     // "" for a command-line argument
  uint64_t line;                             // from 1 (the argument's number for one)
  std::vector<LineMark>* lineMarks = nullptr;  // if set, line is within a block, and marked
};

// The item without the blanks (spaces, tabs) that end it.
std::string_view trimBlanks(std::string_view s);

// Screens item[0, len) (after the clean-up the job asks for) and appends
// its record to out; a rejected item's reason is left in why. item[len]
// need not be anything in particular: the item is copied before the
// library sees it.
Outcome processItem(const Job& job, std::string_view item, const Where& where, OutBuf& out, Problem& why);

// The record of an item that was rejected before it was screened (a line
// too long to hold).
void putRejected(const Job& job, std::string_view item, const Problem& why, const Where& where, OutBuf& out);

// The reason an item was rejected, without the item ("character 3 is not a digit").
std::string describeProblem(const Job& job, const Problem& why);

// The one-line message for standard error, without a newline:
// "bcx: FILE:LINE: 'ITEM': REASON".
std::string problemMessage(const Job& job, std::string_view item, const Problem& why, const Where& where);

}  // namespace bcx::tool
