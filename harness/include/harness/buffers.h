// Output buffers watched for writes where a call must not write: a fresh
// buffer is filled with a canary, an in-place one keeps a copy of its text,
// and after the call everything but the result must be as it was.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "harness/placement.h"

namespace bcx::invoke {

inline constexpr char kCanary = '\x5a';  // 'Z', not a character any result writes by itself past its NUL

namespace detail {

struct Buffer {
  char* data = nullptr;
  std::size_t room = 0;
  std::string original;  // in place: the text's bytes before the call
  bool inPlace = false;
};

// A buffer argument: absent, fresh with the given room, or the storage of
// the first text argument.
inline Buffer makeBuffer(const char* arg, std::size_t room, Placement& place, char* firstText) {
  if (arg == nullptr) return Buffer{};
  if (isMarker(arg, kSame)) {
    Buffer b;
    b.data = firstText;
    b.inPlace = true;
    if (firstText != nullptr) b.original.assign(firstText, std::strlen(firstText) + 1);
    return b;
  }
  char* b = place.buffer(room);
  std::fill(b, b + room, kCanary);
  Buffer fresh;
  fresh.data = b;
  fresh.room = room;
  return fresh;
}

// True if the buffer holds canary bytes everywhere except the NUL-terminated
// text at its start (when written is true) or everywhere (when it is false);
// for an in-place buffer, the text's old bytes stand in for the canary.
inline bool untouchedOutside(const Buffer& b, bool written) {
  if (b.data == nullptr) return true;
  if (b.inPlace) {
    // The text's storage: unchanged if nothing was written, and unchanged
    // after the new NUL (up to the old one) if something was.
    const std::size_t n = b.original.size();
    std::size_t from = 0;
    if (written) {
      const void* nul = std::memchr(b.data, '\0', n);
      if (nul == nullptr) return false;
      from = static_cast<std::size_t>(static_cast<const char*>(nul) - b.data) + 1;
    }
    return std::memcmp(b.data + from, b.original.data() + from, n - from) == 0;
  }
  std::size_t from = 0;
  if (written) {
    const void* nul = std::memchr(b.data, '\0', b.room);
    if (nul == nullptr) return false;
    from = static_cast<std::size_t>(static_cast<const char*>(nul) - b.data) + 1;
  }
  for (std::size_t i = from; i < b.room; ++i)
    if (b.data[i] != kCanary) return false;
  return true;
}

}  // namespace detail

}  // namespace bcx::invoke
