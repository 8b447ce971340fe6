// A regular file as the stream engine reads it: by offset, each block on
// its own, so that any number of workers read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stream/block.h"

namespace bcx::tool::stream {

// Block k holds the lines that start in [start + k * size, start + (k + 1)
// * size), read with pread from one byte before (to see whether a line
// starts there) to kLookahead after.
class FileSource {
 public:
  // A byte-order mark that starts the file is not part of its first line.
  FileSource(int fd, const std::string& name, uint64_t start, uint64_t end, std::size_t blockSize);

  uint64_t count() const { return (end_ - start_ + blockSize_ - 1) / blockSize_; }
  std::size_t bufferSize() const { return blockSize_ + 1 + kLookahead + kSlack; }

  // False if the block failed (b.failure says why).
  bool fill(uint64_t k, Block& b) const;

  // After the last block: a file that has grown or shrunk since was not
  // read as it stands.
  bool unchanged() const;

 private:
  int fd_;
  const std::string& name_;
  uint64_t start_;
  uint64_t end_;
  std::size_t blockSize_;
};

}  // namespace bcx::tool::stream
