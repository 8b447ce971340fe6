// One row of a case table: a call by exported name with its arguments as
// text, and the result it must give, as bcx::invoke::call writes it. The
// tables (*.inc beside this file) are plain rows so that every suite, the
// Windows host test and the fuzzers' seed corpus can include the same data.
#pragma once

#include "harness/call.h"

namespace bcx::cases {

struct Case {
  int line;
  const char* file;
  const char* fn;
  const char* args[4];
  const char* expect;
};

// Argument markers: an output buffer of the documented room, the first
// argument's own storage (in-place), and a null pointer (an absent text or
// buffer).
inline constexpr const char* OUT = bcx::invoke::kOut;
inline constexpr const char* SAME = bcx::invoke::kSame;
inline constexpr const char* ABSENT = nullptr;

#define BCX_UNPAREN(...) __VA_ARGS__
// BCX_ROW("bcxDivStr", ("1005", "5", OUT, OUT), "201 0")
#define BCX_ROW(fn, args, expect) {__LINE__, __FILE__, fn, {BCX_UNPAREN args}, expect},

}  // namespace bcx::cases
