// The library's own text length, byte search and substring search over
// NUL-terminated texts, in aligned blocks (common/aligned_blocks.h): the same
// answers as strlen, strchr and strstr, with no call into the C library, so
// that their speed does not depend on the C library the library lands next
// to, and the Windows DLLs import nothing from it.
#pragma once

#include <cstddef>

#include "common/aligned_blocks.h"

namespace bcx {

namespace scan {

// The first byte at or after p that is c or the NUL.
template <class Lanes = blocks::NativeLanes>
BCX_READS_PAST_NUL inline const char* findByteOrEnd(const char* p, char c) noexcept {
  const char* a = blocks::blockOf<Lanes>(p);
  typename Lanes::Block b = Lanes::load(a);
  if (const auto m = blocks::dropBefore<Lanes>(Lanes::zeros(b) | Lanes::equal(b, c), static_cast<std::size_t>(p - a));
      m != 0)
    return p + blocks::firstOf<Lanes>(m);
  for (;;) {
    a += Lanes::kSize;
    b = Lanes::load(a);
    if (const auto m = Lanes::zeros(b) | Lanes::equal(b, c); m != 0) return a + blocks::firstOf<Lanes>(m);
  }
}

// The NUL that ends the text at p.
template <class Lanes = blocks::NativeLanes>
BCX_READS_PAST_NUL inline const char* findEnd(const char* p) noexcept {
  const char* a = blocks::blockOf<Lanes>(p);
  if (const auto m = blocks::dropBefore<Lanes>(Lanes::zeros(Lanes::load(a)), static_cast<std::size_t>(p - a)); m != 0)
    return p + blocks::firstOf<Lanes>(m);
  for (;;) {
    a += Lanes::kSize;
    if (const auto m = Lanes::zeros(Lanes::load(a)); m != 0) return a + blocks::firstOf<Lanes>(m);
  }
}

// The first place where needle occurs in text, as strstr finds it: text
// itself for an empty needle, null if there is none. Candidates are found
// by the needle's first byte; each is compared byte by byte, reading the
// text no further than the first byte that differs, and a text that ends
// during a comparison holds no later occurrence either.
template <class Lanes = blocks::NativeLanes>
inline const char* findText(const char* text, const char* needle) noexcept {
  const char first = needle[0];
  if (first == '\0') return text;
  for (const char* p = text;; ++p) {
    p = findByteOrEnd<Lanes>(p, first);
    if (*p == '\0') return nullptr;
    std::size_t i = 1;
    while (needle[i] != '\0' && p[i] == needle[i]) ++i;
    if (needle[i] == '\0') return p;
    if (p[i] == '\0') return nullptr;
  }
}

}  // namespace scan

// The length of a NUL-terminated text.
inline std::size_t textLength(const char* text) noexcept { return static_cast<std::size_t>(scan::findEnd(text) - text); }

}  // namespace bcx
