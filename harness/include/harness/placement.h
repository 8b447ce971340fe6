// Where a call's texts and buffers live, and the markers that ask for a
// buffer in place of a text argument.
#pragma once

#include <cstddef>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

namespace bcx::invoke {

inline constexpr char kOut[] = "\x01@out";    // an output buffer of its documented room
inline constexpr char kSame[] = "\x01@same";  // the first argument's own storage

inline bool isMarker(const char* a, const char* marker) { return a != nullptr && std::strcmp(a, marker) == 0; }

// The default keeps texts and buffers in ordinary heap storage; a
// guard-page placement puts each one flush against an inaccessible page.
class Placement {
 public:
  virtual ~Placement() = default;
  // A writable copy of text (with its NUL) that stays valid until reset().
  virtual char* text(std::string_view t) {
    auto& s = store_.emplace_back(t.begin(), t.end());
    s.push_back('\0');
    return s.data();
  }
  // room writable bytes, valid until reset().
  virtual char* buffer(std::size_t room) {
    auto& s = store_.emplace_back(room == 0 ? 1 : room, '\0');
    return s.data();
  }
  virtual void reset() { store_.clear(); }

 private:
  std::deque<std::vector<char>> store_;
};

}  // namespace bcx::invoke
