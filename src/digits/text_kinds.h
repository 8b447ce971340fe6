// Where a text ends, for the code that reads it character by character: a
// bounded text reads '\0' at its end, a NUL-terminated one at its NUL. The
// readers stop at '\0' alike and read a character only after the one before
// it was taken, so neither kind is read beyond its end. Runs of digits are
// read in the text's aligned blocks instead (digits/digit_run.h), which
// never reach a block the text does not.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bcx::digits {

struct Bounded {
  const char* end;
  char at(const char* p) const noexcept { return p < end ? *p : '\0'; }
};

struct Terminated {
  char at(const char* p) const noexcept { return *p; }
};

// A text of known length that holds no NUL (digits screened by the
// caller): readable to its end, so the digit sums read it by whole words
// (digits/digit_sums.h); a character reader sees it as a bounded text.
struct Counted {
  const char* end;
  char at(const char* p) const noexcept { return p < end ? *p : '\0'; }
};

// A counted text in a caller's buffer that stays readable for at least
// kPaddedReach bytes from the text's start, however short the text is (a
// block with slack past its data): the sums read the text's first bytes
// with vector loads and drop the bytes past its end.
inline constexpr std::size_t kPaddedReach = 32;

struct Padded {
  const char* end;
  char at(const char* p) const noexcept { return p < end ? *p : '\0'; }
};

}  // namespace bcx::digits
