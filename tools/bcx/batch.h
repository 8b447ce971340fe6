// Items for check, complete and verify: from the command line, or streamed
// from files and pipes one per line.
//
// One engine reads every input: blocks of it are read into the workers' own
// buffers (a regular file by offset with pread, each worker its own block;
// a pipe with read, one worker at a time) and parsed in place, and the
// blocks' output is written in input order. Memory stays bounded by the
// blocks in flight: a line longer than kMaxItem is rejected as too long
// without being held whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exit_status.h"
#include "items.h"

namespace bcx::tool {

struct StreamOptions {
  unsigned jobs = 0;                   // worker threads; 0 = one per CPU the process may run on
  std::size_t blockSize = 256 * 1024;  // bytes of input a block starts lines in
};

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned availableCpus();

// Processes the items given as arguments, in order.
int runItems(const Job& job, const std::vector<std::string>& items, int outFd, int errFd);

// Processes inFd line by line until its end; name is the input's name in
// messages. A line ends at LF, CRLF or CR; a last line without one still
// counts; a byte-order mark at the start is dropped.
int runStream(const Job& job, int inFd, const std::string& name, int outFd, int errFd, const StreamOptions& options);

// Each named file in turn ("-" is standard input), as runStream does.
int runFiles(const Job& job, const std::vector<std::string>& names, int outFd, int errFd, const StreamOptions& options);

}  // namespace bcx::tool
