#include "stream/file_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "stream/read_errors.h"

namespace bcx::tool::stream {

FileSource::FileSource(int fd, const std::string& name, uint64_t start, uint64_t end, std::size_t blockSize)
    : fd_(fd), name_(name), start_(start), end_(end), blockSize_(blockSize) {
  char bom[3];
  if (start_ == 0 && end_ >= 3 && ::pread(fd_, bom, 3, 0) == 3 && std::memcmp(bom, "\xef\xbb\xbf", 3) == 0) start_ = 3;
}

bool FileSource::fill(uint64_t k, Block& b) const {
  b.failure.clear();
  const uint64_t rangeStart = start_ + k * blockSize_;
  const uint64_t rangeEnd = std::min<uint64_t>(rangeStart + blockSize_, end_);
  const uint64_t readFrom = rangeStart == start_ ? rangeStart : rangeStart - 1;
  const uint64_t readTo = std::min<uint64_t>(rangeEnd + kLookahead, end_);
  const auto want = static_cast<std::size_t>(readTo - readFrom);
  b.in.resize(bufferSize());
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(fd_, b.in.data() + got, want - got, static_cast<off_t>(readFrom + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      b.failure = readError(name_, errno);
      return false;
    }
    if (n == 0) {
      b.failure = changedError(name_);
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  const char* d = b.in.data();
  const auto rel = [&](uint64_t at) { return static_cast<std::size_t>(at - readFrom); };
  std::size_t first = rel(rangeStart);
  if (rangeStart != start_) {
    // A line starts at rangeStart only after a line end; otherwise this
    // block's first line starts after the first line end in its range.
    std::size_t i = 0;
    while (i < want && !isEnd(d[i])) ++i;
    first = i + 1;
  }
  b.from = first;
  b.stop = std::max(first, rel(rangeEnd));
  b.end = want;
  b.lastOpen = readTo == end_;
  return true;
}

bool FileSource::unchanged() const {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) == end_;
}

}  // namespace bcx::tool::stream
