// The check, complete and verify commands on one item: the symbologies they
// know, the screening of an item (digits only, the symbology's length) and
// the line each item prints. Every check digit comes from the library; the
// screening asks the library where the leading digits end.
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
  std::string_view name;     // as typed on the command line, lower case
  std::string_view title;    // as printed in the help
  std::size_t dataLength;    // data digits; 0 = any number of at least one
  bool checkInCode;          // the check digit ends the printed code (not for the add-ons)
  CheckFn checkDigit;        // the library's calculator
  std::string_view example;  // data for the help
};

// Every symbology, in the order the help lists them.
std::span<const Symbology> symbologies();
// The symbology of that name, compared case-insensitively; nullptr if none.
const Symbology* findSymbology(std::string_view name);
// "ean8 ean13 ..." for messages.
std::string symbologyNames();

enum class Command { kCheck, kComplete, kVerify };

std::string_view commandName(Command c);

struct Job {
  Command command;
  const Symbology* symbology;
};

// Why an item was not taken.
struct Problem {
  enum Kind : uint8_t { kEmpty, kNotDigit, kLength, kTooShort } kind = kEmpty;
  std::size_t position = 0;  // kNotDigit: offset of the first non-digit
  std::size_t length = 0;    // the item's length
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
// chunk after chunk stops allocating once it has reached its working size.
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
  void append(std::string_view s) {
    char* p = room(s.size());
    s.copy(p, s.size());
    commit(p + s.size());
  }

 private:
  Bytes bytes_;
  std::size_t size_ = 0;
};

// The most an item's output line adds to the item itself:
// " bad (expected -2147483648)\n".
inline constexpr std::size_t kMaxLineExtra = 32;

// Screens item[0, len) and, if it passes, appends its output line to out.
// item[len] is '\0' and the item is writable: verify ends it early for a
// moment to hand the library the data without the check digit.
Outcome processItem(const Job& job, char* item, std::size_t len, OutBuf& out, Problem& why);

// The one-line message for a rejected item (without a newline). line is the
// item's line on standard input, counted from 1, or 0 for an argument.
std::string describeProblem(const Job& job, std::string_view item, const Problem& why, uint64_t line);

}  // namespace bcx::tool
