// The screens of the fast lines: which bytes of a group of lines are digits
// and which LFs, where the LFs of 64 bytes are, whether a short line is all
// digits. Each in a portable form here and, where the target has SSE2, in
// vector form (x86/line_screen_sse2.h); NativeScreen names the one bcx
// runs. Every form reads whole 16-byte pieces past what it is asked about,
// which the block's slack keeps readable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/ascii_digits.h"
#include "common/cpu.h"
#include "items.h"

namespace bcx::tool::stream {

// The form of the screens that asks byte by byte.
struct PortableScreen {};

// True if text starts with a group of len bytes made of lines of n digits
// each ended by LF. pattern is the vector form's expectation (groupPattern);
// this form has no use for it.
inline bool groupMatches(PortableScreen, const char* text, std::size_t len, std::size_t n, const uint32_t*) noexcept {
  for (std::size_t i = 0; i < len; ++i)
    if (i % (n + 1) == n ? text[i] != '\n' : !isDigit(text[i])) return false;
  return true;
}

// Bit i set where p[i] is an LF, over the 64 bytes at p.
inline uint64_t lfMask(PortableScreen, const char* p) noexcept {
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i) m |= static_cast<uint64_t>(p[i] == '\n') << i;
  return m;
}

// True if the len bytes (at most 15) at line are digits.
inline bool digitsOnly(PortableScreen, const char* line, std::size_t len) { return allDigits(line, len); }

// The expectation groupMatches compares with, for lines of n digits each
// ended by LF filling len bytes (whole 16-byte pieces): for each piece,
// one bit a byte, the digits in the low half and the LFs in the high half.
inline void groupPattern(std::size_t n, std::size_t len, uint32_t* pattern) noexcept {
  for (std::size_t i = 0; i < len; ++i)
    pattern[i / 16] |= (i % (n + 1) == n ? uint32_t{1} << 16 : uint32_t{1}) << (i % 16);
}

}  // namespace bcx::tool::stream

#if defined(BCX_HAVE_SSE2)
#include "stream/x86/line_screen_sse2.h"
#endif

namespace bcx::tool::stream {
#if defined(BCX_HAVE_SSE2)
using NativeScreen = Sse2Screen;
#else
using NativeScreen = PortableScreen;
#endif
}  // namespace bcx::tool::stream
