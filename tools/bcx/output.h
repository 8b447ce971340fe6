// Writes that bcx checks: every byte of standard output is written or the
// command reports the failure and exits 2.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bcx::tool {

// Writes all n bytes, resuming after partial writes and EINTR; false (errno
// set) on the first failed write.
bool writeAll(int fd, const char* p, std::size_t n);
bool writeAll(int fd, std::string_view s);

// The one message for a failed write to standard output, for the errno
// value the write left.
void reportOutputFailure(int errFd, int error);

// Joins names with single spaces, for the lists in usage messages.
template <class Range, class Name>
std::string joinNames(const Range& items, Name name) {
  std::string s;
  for (const auto& item : items) {
    if (!s.empty()) s += ' ';
    s += name(item);
  }
  return s;
}

}  // namespace bcx::tool
