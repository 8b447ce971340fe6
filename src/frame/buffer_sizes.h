// The room each output buffer needs, in characters with the NUL, as the
// public header's comments promise it. A buffer with no fixed room in
// kBufferRooms needs the length of the function's first text + 1 characters
// (at least its `least`, or 1). Read by the call-by-name layer
// (harness/), so every suite and `bcx call` give each buffer exactly its
// room, and by the documentation check, which compares docs/api.md and the
// header's comments with it.
#pragma once

#include <cstddef>
#include <string_view>

namespace bcx {

// 4294967295 has 10 digits.
inline constexpr std::size_t kUnsignedTextRoom = 11;
// Eight '0'/'1' characters.
inline constexpr std::size_t kCodewordRoom = 9;
// "0" for the quotient of an empty dividend.
inline constexpr std::size_t kLeastQuotientRoom = 2;

struct BufferRoom {
  std::string_view fn;
  std::size_t arg;    // the buffer's place among the function's arguments, from 0
  std::size_t fixed;  // the room, or 0: the first text's length + 1
  std::size_t least;  // with fixed 0: the room at least
};

inline constexpr BufferRoom kBufferRooms[] = {
    {"bcxConvertNumberToString", 1, kUnsignedTextRoom, 0},
    {"bcxDivStr", 2, 0, kLeastQuotientRoom},
    {"bcxDivStr", 3, kUnsignedTextRoom, 0},
    {"bcxCodewordToBinary", 1, kCodewordRoom, 0},
};

// The room of argument arg of fn for a first text of textLength characters.
constexpr std::size_t bufferRoom(std::string_view fn, std::size_t arg, std::size_t textLength) {
  std::size_t least = 1;
  for (const BufferRoom& r : kBufferRooms) {
    if (r.fn != fn || r.arg != arg) continue;
    if (r.fixed != 0) return r.fixed;
    least = r.least;
  }
  return textLength + 1 > least ? textLength + 1 : least;
}

}  // namespace bcx
