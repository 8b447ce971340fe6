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

// Turns the lines of a block into their records, into the block's output.
// The library takes NUL-ended texts: in the fast path each line's end is
// overwritten with its NUL in place, a group of lines at a time, and the
// group is answered after: the library reads a text with wide loads, which
// stall when they meet bytes stored a moment before.
class LineProcessor {
 public:
  virtual ~LineProcessor() = default;
  // flush is called when a block's output grows large (lines that print
  // far more than they read, such as empty lines in jsonl), so that memory
  // stays bounded.
  virtual void run(Block& b, FlushRef flush) const = 0;
};

// The processor for the job's lines, from the file of that name. (Its code
// is internal to one file, so that the compiler inlines the fast path's
// steps as it sees fit.)
std::unique_ptr<const LineProcessor> makeLineProcessor(const Job& job, std::string_view file);

}  // namespace bcx::tool::stream
