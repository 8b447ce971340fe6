// A pipe, or any input that is not a regular file, as the stream engine
// reads it: in turn, one block after another.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "stream/block.h"

namespace bcx::tool::stream {

// The bytes of an input as they come: from a descriptor, or decoded from
// compressed data.
class Reader {
 public:
  virtual ~Reader() = default;
  // Up to n bytes into p: how many, 0 at the end, -1 on a failure.
  virtual ssize_t read(char* p, std::size_t n) = 0;
  // True if more bytes are to be had without waiting.
  virtual bool ready() = 0;
  // The message for the failure that read reported, for the input of that name.
  virtual std::string failure(const std::string& name) const = 0;
};

class FdReader final : public Reader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ssize_t read(char* p, std::size_t n) override;
  bool ready() override;
  std::string failure(const std::string& name) const override;

 private:
  int fd_;
  int error_ = 0;
};

// Each block gets the carried-over start of a line and then whole lines. A
// block is handed on once it is full, or once it holds a line end and
// nothing more is waiting (so lines typed at a terminal are answered at
// once).
class PipeSource {
 public:
  PipeSource(Reader& reader, const std::string& name, std::size_t blockSize)
      : reader_(reader), name_(name), blockSize_(blockSize) {}

  std::size_t bufferSize() const { return blockSize_ + kLookahead + kSlack; }

  // False at the end of the input, or if it failed (b.failure says why).
  bool fill(Block& b);

 private:
  Reader& reader_;
  const std::string& name_;
  std::size_t blockSize_;
  std::vector<char> carry_;
  bool ended_ = false;
  bool first_ = true;
  bool skipping_ = false;
};

}  // namespace bcx::tool::stream
