#include "stream/pipe_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "stream/read_errors.h"

namespace bcx::tool::stream {

bool PipeSource::fill(Block& b) {
  b.failure.clear();
  if (ended_) return false;
  b.in.resize(bufferSize());
  char* d = b.in.data();
  const std::size_t cap = blockSize_ + kLookahead;
  if (!carry_.empty()) std::memcpy(d, carry_.data(), carry_.size());
  std::size_t filled = carry_.size();
  carry_.clear();
  std::size_t lastEnd = 0;  // just past the last line end; 0 = none yet
  for (std::size_t i = 0; i < filled; ++i)
    if (isEnd(d[i])) lastEnd = i + 1;
  while (filled < cap) {
    const ssize_t r = reader_.read(d + filled, cap - filled);
    if (r < 0) {
      b.failure = reader_.failure(name_);
      ended_ = true;
      return false;
    }
    if (r == 0) {
      ended_ = true;
      break;
    }
    std::size_t n = static_cast<std::size_t>(r);
    char* got = d + filled;
    if (skipping_) {
      // The rest of a line already rejected as too long.
      std::size_t i = 0;
      while (i < n && !isEnd(got[i])) ++i;
      if (i == n) continue;
      const std::size_t past = i + 1;
      std::memmove(got, got + past, n - past);
      n -= past;
      skipping_ = false;
    }
    for (std::size_t i = n; i > 0; --i)
      if (isEnd(got[i - 1])) {
        lastEnd = filled + i;
        break;
      }
    filled += n;
    if (lastEnd != 0 && (filled >= blockSize_ || !reader_.ready())) break;
  }
  if (first_) {
    first_ = false;
    if (filled >= 3 && std::memcmp(d, "\xef\xbb\xbf", 3) == 0) b.from = 3;
    else b.from = 0;
  } else {
    b.from = 0;
  }
  if (ended_) {
    b.stop = b.end = filled;
    b.lastOpen = true;
    return filled > b.from;
  }
  std::size_t tail = filled - lastEnd;
  // An item and the CR of a CRLF may be waiting for their LF; more than that
  // is a line too long to keep: enough of it to be rejected (more than an
  // item even once a CR that ends it is dropped), ended here, and the rest
  // skipped as it arrives.
  if (tail > kMaxItem + 1) {
    d[lastEnd + kMaxItem + 2] = '\n';
    filled = lastEnd + kMaxItem + 3;
    lastEnd = filled;
    tail = 0;
    skipping_ = true;
  }
  carry_.assign(d + lastEnd, d + lastEnd + tail);
  b.stop = b.end = lastEnd;
  b.lastOpen = false;
  return true;
}

ssize_t FdReader::read(char* p, std::size_t n) {
  for (;;) {
    const ssize_t r = ::read(fd_, p, n);
    if (r >= 0 || errno != EINTR) {
      if (r < 0) error_ = errno;
      return r;
    }
  }
}

bool FdReader::ready() {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

std::string FdReader::failure(const std::string& name) const { return readError(name, error_); }

}  // namespace bcx::tool::stream
