// The line processor: a block's lines turned into their records, with a
// fast path for the lines of a fixed-length symbology in the text format.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "items.h"
#include "stream/block.h"

namespace bcx::tool::stream {

// flush(b) writes out what b holds so far and clears it, or returns false
// if the output has failed. Borrowed for the length of one call, so that
// the processor takes any callable without allocating.
class FlushRef {
 public:
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, FlushRef>)
  FlushRef(F&& f)  // NOLINT: made from a lambda where it is passed
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, Block& b) -> bool { return (*static_cast<std::remove_reference_t<F>*>(o))(b); }) {}
  bool operator()(Block& b) const { return call_(object_, b); }

 private:
  void* object_;
  bool (*call_)(void*, Block&);
};

// The lines of b, into b's output. The library takes NUL-ended texts: in
// the fast path each line's end is overwritten with its NUL in place, a
// group of lines at a time, and the group is answered after: the library
// reads a text with wide loads, which stall when they meet bytes stored a
// moment before.
class LineProcessor {
 public:
  LineProcessor(const Job& job, std::string_view file);

  // flush is called when a block's output grows large (lines that print
  // far more than they read, such as empty lines in jsonl), so that memory
  // stays bounded.
  void run(Block& b, FlushRef flush) const;

 private:
  // Lines in a group of the fast path.
  static constexpr std::size_t kGroup = 16;
  static_assert(kGroup % 16 == 0, "a group's span is whole 16-byte pieces");
  // The longest line the fast path takes (its copies move 32 bytes at most);
  // the longest fixed-length item, an SSCC with its check digit, has 18.
  static constexpr std::size_t kMaxFixed = 32;

  template <class Answer>
  void runWith(Block& b, FlushRef flush, Answer answer) const;
  template <class Answer>
  char* fixedGroup(char* p, char* stop, char* end, Block& b, Answer answer) const;
  bool fixedLines(const char* text) const;
  char* oneLine(char* p, char* end, Block& b) const;

  const Job& job_;
  std::string_view file_;
  std::size_t fixed_ = 0;  // the fast path's line length; 0 = none
  uint32_t pattern_[kGroup * (kMaxFixed + 1) / 16] = {};
};

}  // namespace bcx::tool::stream
