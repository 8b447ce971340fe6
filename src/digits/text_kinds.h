// Where a text ends, for the code that reads it character by character: a
// bounded text reads '\0' at its end, a NUL-terminated one at its NUL. The
// readers stop at '\0' alike and read a character only after the one before
// it was taken, so neither kind is read beyond its end.
//
// The one exception is a block of 16 bytes read in one go where canRead16
// allows it: inside a bounded text, or, for a NUL-terminated one, wherever
// the block lies in a single 4096-byte page. The text's first byte lies in
// that page, so the whole page is readable (memory is mapped and protected in
// pages of 4096 bytes or multiples of it); bytes past the NUL are loaded but
// never counted, since a block's digits end at the first byte that is not a
// digit, the NUL included.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bcx::digits {

struct Bounded {
  const char* end;
  char at(const char* p) const noexcept { return p < end ? *p : '\0'; }
  bool canRead16(const char* p) const noexcept { return end - p >= 16; }
};

struct Terminated {
  char at(const char* p) const noexcept { return *p; }
  bool canRead16(const char* p) const noexcept {
    constexpr std::uintptr_t kPage = 4096;
    return (reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) <= kPage - 16;
  }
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
