// A block of input, the unit the stream engine reads, parses and writes,
// with what its lines printed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/check_digits.h"
#include "common/aligned_blocks.h"
#include "items.h"

namespace bcx::tool::stream {

// A line ends at LF. A CR just before it belongs to the line end (CRLF); a
// CR anywhere else is data, so that lines are counted as wc -l and grep -n
// count them.
inline bool isEnd(char c) { return c == '\n'; }

// The first line end (LF) in [p, stop), or stop: eight bytes at a time by the
// library's word masks (each word loaded from inside the range), the last
// bytes one by one.
inline char* findLineEnd(char* p, char* stop) {
  using Words = blocks::WordLanes;
  for (; stop - p >= static_cast<std::ptrdiff_t>(Words::kSize); p += Words::kSize) {
    const Words::Block w = Words::load(p);
    if (const Words::Mask m = Words::equal(w, '\n'); m != 0) return p + blocks::firstOf<Words>(m);
  }
  while (p < stop && !isEnd(*p)) ++p;
  return p;
}

// Bytes read past a block's own range, so that the line it starts last can
// be seen to end (or to be too long): the longest item, one more byte to
// tell it is longer, and a CRLF.
inline constexpr std::size_t kLookahead = kMaxItem + 3;
// Slack after the data, so that fixed-length copies and the padded
// calculators may read a little past an item.
inline constexpr std::size_t kSlack = 64;
static_assert(kSlack >= digits::kPaddedReach);

// A rejected item of a block, for its message.
struct Rejected {
  uint64_t line;     // within the block, from 0
  std::string item;  // the start of it, for the message
  Problem why;
};

// A block writes out what it has printed, on its turn, once it holds more
// than this: well above what a block of ordinary items prints (about 1.1
// times its input), so that only lines that print far more than they read
// wait for their turn.
inline constexpr std::size_t kFlushBytes = 1024 * 1024;
inline constexpr std::size_t kFlushRecords = 4096;  // rejected items and marks
// What all the blocks of a ring may hold together, so that memory does not
// grow with the CPU count: up to 15 workers (32 slots) every block keeps
// the amounts above; a larger ring shares this out.
inline constexpr std::size_t kRingBytes = 32 * kFlushBytes;
inline constexpr std::size_t kMinFlushBytes = 64 * 1024;

// One block of input and what its lines printed. Blocks are reused, so
// their buffers stop growing once they fit.
struct Block {
  Bytes in;
  std::size_t from = 0;   // the first line starts here
  std::size_t stop = 0;   // lines that start before this are the block's
  std::size_t end = 0;    // data ends here
  bool lastOpen = false;  // a line running to end without a line end is whole (the input ends there)
  OutBuf out;
  std::vector<Rejected> rejected;
  std::vector<LineMark> marks;
  uint64_t lines = 0;
  uint64_t bad = 0;     // codes whose check digit is wrong (verify)
  std::string failure;  // set if the block could not be read: the message
  std::size_t flushBytes = kFlushBytes;
  std::size_t flushRecords = kFlushRecords;

  // This block's share of a ring of the given number of slots.
  void shareRing(std::size_t slots) {
    flushBytes = std::clamp(kRingBytes / slots, kMinFlushBytes, kFlushBytes);
    flushRecords = flushBytes / (kFlushBytes / kFlushRecords);
  }
};

}  // namespace bcx::tool::stream
