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

// The NUL that ends the text at p if it comes within about `want` bytes;
// otherwise a place at least `want` bytes on, every byte before which is
// known to lie before the NUL (so that place is in the text too). The byte
// found there tells the two apart.
template <class Lanes = blocks::NativeLanes>
BCX_READS_PAST_NUL inline const char* findEndWithin(const char* p, std::size_t want) noexcept {
  const char* a = blocks::blockOf<Lanes>(p);
  if (const auto m = blocks::dropBefore<Lanes>(Lanes::zeros(Lanes::load(a)), static_cast<std::size_t>(p - a)); m != 0)
    return p + blocks::firstOf<Lanes>(m);
  for (;;) {
    a += Lanes::kSize;
    if (static_cast<std::size_t>(a - p) >= want) return a;
    if (const auto m = Lanes::zeros(Lanes::load(a)); m != 0) return a + blocks::firstOf<Lanes>(m);
  }
}

}  // namespace scan

}  // namespace bcx

#include "common/two_way.h"

namespace bcx {

namespace scan {

// How many bytes findText's first-byte search may compare beyond the bytes
// it has passed over before it hands the rest of the text to Two-Way.
inline constexpr std::size_t kFreeCompares = 256;

// The first place where needle occurs in text, as strstr finds it: text
// itself for an empty needle, null if there is none. Candidates are found
// by the needle's first byte; each is compared byte by byte, reading the
// text no further than the first byte that differs, and a text that ends
// during a comparison holds no later occurrence either. That is fastest
// for the short needles callers pass, but a long run of one byte against a
// needle that matches it far at every place (aaa...ab) would cost the
// product of their lengths; so once the comparisons have gone past the
// text passed over by more than kFree bytes, Two-Way (two_way.h) searches
// the rest in linear time. Both give the first occurrence, so the answer
// is the same either way.
template <class Lanes = blocks::NativeLanes, std::size_t kFree = kFreeCompares>
inline const char* findText(const char* text, const char* needle) noexcept {
  const char first = needle[0];
  if (first == '\0') return text;
  std::size_t extra = 0;  // bytes compared past each candidate's second
  for (const char* p = text;; ++p) {
    p = findByteOrEnd<Lanes>(p, first);
    if (*p == '\0') return nullptr;
    std::size_t i = 1;
    while (needle[i] != '\0' && p[i] == needle[i]) ++i;
    if (needle[i] == '\0') return p;
    if (p[i] == '\0') return nullptr;
    extra += i - 1;
    // p[1..i] lie before the text's end, and no occurrence starts at p or before.
    if (extra > static_cast<std::size_t>(p - text) + kFree) return two_way::search<Lanes>(p + 1, i, needle);
  }
}

// Two-Way from the start: what findText gives once its comparisons have
// run over, for any text, which the tests hold to strstr.
template <class Lanes = blocks::NativeLanes>
inline const char* findTextTwoWay(const char* text, const char* needle) noexcept {
  if (needle[0] == '\0') return text;
  return two_way::search<Lanes>(text, 0, needle);
}

}  // namespace scan

// The length of a NUL-terminated text.
inline std::size_t textLength(const char* text) noexcept {
  return static_cast<std::size_t>(scan::findEnd(text) - text);
}

}  // namespace bcx
