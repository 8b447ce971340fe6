// The messages of an input that cannot be read as it stands.
#pragma once

#include <cstring>
#include <string>

namespace bcx::tool::stream {

inline std::string readError(const std::string& name, int e) {
  return "bcx: " + name + ": cannot read: " + std::strerror(e);
}

inline std::string changedError(const std::string& name) { return "bcx: " + name + ": input changed while being read"; }

}  // namespace bcx::tool::stream
