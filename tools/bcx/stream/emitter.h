// The writer of a stream's output: blocks in input order, the messages for
// their rejected items, and the exit status.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "items.h"
#include "stream/block.h"

namespace bcx::tool::stream {

// Writes blocks in input order, with the messages for rejected items
// where they occurred, and keeps the exit status.
class Emitter {
 public:
  // The header row, if the job asks for one, is the first output.
  Emitter(const Job& job, int outFd, int errFd);

  // The block's output, then the messages for its rejected items in one
  // write: a message per write would cost a system call per bad line.
  // base is the number of lines before the block.
  void emit(const Block& b, std::string_view file, uint64_t base);

  // Output bytes as they stand; a failed write is reported once.
  void out(const char* p, std::size_t n);

  // A message for a rejected item.
  void message(std::string m);

  // A failure that is not an item's (an input that cannot be read).
  void trouble(const std::string& m);

  // One item given as an argument, and how it came out.
  void countItem(Outcome o);
  // The end of an input: its counts in the summary, if the job asks for one.
  // Arguments count as items, not lines.
  void endInput(std::string_view name, bool arguments = false);
  // After the last input: the counts of all, if the job asks for them.
  void endAll();

  bool failed() const { return failed_; }

  int status() const;

 private:
  // Output [from, to) of b, with the line numbers its marks ask for.
  void outWithMarks(const Block& b, std::size_t from, std::size_t to, std::size_t& mark, uint64_t base);

  const Job& job_;
  int outFd_;
  int errFd_;
  struct Counts {
    uint64_t lines = 0, bad = 0, rejected = 0;
    void add(const Counts& c) {
      lines += c.lines;
      bad += c.bad;
      rejected += c.rejected;
    }
  };
  void putSummary(std::string_view name, const Counts& c, bool arguments);

  Counts input_;
  Counts total_;
  bool allArguments_ = true;
  bool anyBad_ = false;
  bool anyInvalid_ = false;
  bool trouble_ = false;
  std::atomic<bool> failed_{false};
};

// Writes what b holds so far as the next part of the input and clears it;
// base counts the lines written. False if the output has failed.
bool flushPart(Emitter& emitter, Block& b, std::string_view file, uint64_t& base);

}  // namespace bcx::tool::stream
