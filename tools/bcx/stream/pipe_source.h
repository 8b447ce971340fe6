// A pipe, or any input that is not a regular file, as the stream engine
// reads it: in turn, one block after another.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "stream/block.h"

namespace bcx::tool::stream {

// Each block gets the carried-over start of a line and then whole lines. A
// block is handed on once it is full, or once it holds a line end and
// nothing more is waiting (so lines typed at a terminal are answered at
// once).
class PipeSource {
 public:
  PipeSource(int fd, const std::string& name, std::size_t blockSize) : fd_(fd), name_(name), blockSize_(blockSize) {}

  std::size_t bufferSize() const { return blockSize_ + kLookahead + kSlack; }

  // False at the end of the input, or if it failed (b.failure says why).
  bool fill(Block& b);

 private:
  bool waiting() const;

  int fd_;
  const std::string& name_;
  std::size_t blockSize_;
  std::vector<char> carry_;
  bool ended_ = false;
  bool first_ = true;
  bool dropLf_ = false;
  bool skipping_ = false;
};

}  // namespace bcx::tool::stream
