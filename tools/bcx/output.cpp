#include "output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace bcx::tool {

bool writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool writeAll(int fd, std::string_view s) { return writeAll(fd, s.data(), s.size()); }

void reportOutputFailure(int errFd, int error) {
  writeAll(errFd, "bcx: cannot write standard output: " + std::string(std::strerror(error)) + "\n");
}

}  // namespace bcx::tool
