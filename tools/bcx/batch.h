// Items for check, complete and verify: from the command line, or streamed
// from a file descriptor one per line.
//
// The stream is read in large blocks and parsed in place: each line's end
// is overwritten with the NUL that the library's texts need, so no line is
// copied or allocated. Blocks are handed to worker threads and their output
// is written in input order, each block in one write, with the messages for
// rejected items interleaved where they occurred. Memory stays bounded by
// the number of blocks in flight (and the longest line), whatever the
// length of the input.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "items.h"

namespace bcx::tool {

// Exit statuses: all ok, some code bad (verify), an item rejected or an I/O
// failure. A rejection outranks a bad code.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBad = 1;
inline constexpr int kExitTrouble = 2;

struct StreamOptions {
  unsigned jobs = 0;                   // worker threads; 0 = one per processor
  std::size_t blockSize = 256 * 1024;  // bytes read at a time
};

// Processes the items given as arguments, in order.
int runItems(const Job& job, const std::vector<std::string>& items, int outFd, int errFd);

// Processes inFd line by line until its end: '\n' ends a line, a '\r'
// before it is dropped, and a last line without '\n' still counts.
int runStream(const Job& job, int inFd, int outFd, int errFd, const StreamOptions& options);

}  // namespace bcx::tool
