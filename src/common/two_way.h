// The Two-Way substring search of M. Crochemore and D. Perrin ("Two-way
// string-matching", Journal of the ACM 38(3), 1991): linear time in the
// text and the needle whatever they hold, with a few words of working
// storage. findText (text_scan.h) turns to it once its first-byte search
// has compared more bytes than it has passed over, so that no text and
// needle can make the search take time in their product.
//
// Part of text_scan.h, which includes it after the block scans it uses.
// Its own loads are single bytes already known to lie in the texts, so it
// stays inside the sanitizers' instrumentation, outside bcx::scan (whose
// block readers are kept out of it).
#pragma once

#include <cstddef>

namespace bcx::two_way {

// The needle x[0..m) cut as x = u v at a critical position, |u| = left: the
// right half v is compared first, left to right, then u right to left.
// period is how far a window moves after a full match of v; periodic says
// that it is x's own period, so that after such a move the first m - period
// bytes of the window are known to match already.
struct Factorization {
  std::size_t left;
  std::size_t period;
  bool periodic;
};

struct Suffix {
  std::size_t start;
  std::size_t period;
};

// The greatest suffix of x[0..m) in the byte order (with kReversed, in the
// reversed order) and its period, by the comparison of each candidate
// suffix with the best so far.
template <bool kReversed>
inline Suffix greatestSuffix(const unsigned char* x, std::size_t m) noexcept {
  std::size_t best = 0;  // start of the greatest suffix so far
  std::size_t next = 1;  // start of the suffix it is compared with
  std::size_t k = 0;     // bytes of the two found equal
  std::size_t period = 1;
  while (next + k < m) {
    const unsigned char a = x[next + k];
    const unsigned char b = x[best + k];
    if (a == b) {
      if (k + 1 == period) {
        next += period;
        k = 0;
      } else {
        ++k;
      }
    } else if ((a < b) != kReversed) {
      next += k + 1;
      k = 0;
      period = next - best;
    } else {
      best = next;
      next = best + 1;
      k = 0;
      period = 1;
    }
  }
  return {best, period};
}

// The later of the two greatest suffixes gives a critical position.
inline Factorization factorize(const char* needle, std::size_t m) noexcept {
  const auto* x = reinterpret_cast<const unsigned char*>(needle);
  const Suffix forward = greatestSuffix<false>(x, m);
  const Suffix reversed = greatestSuffix<true>(x, m);
  const Suffix& cut = forward.start >= reversed.start ? forward : reversed;
  // x has the right half's period if u recurs that far on.
  std::size_t i = 0;
  while (i < cut.start && x[i] == x[cut.period + i]) ++i;
  if (i == cut.start) return {cut.start, cut.period, true};
  const std::size_t longer = cut.start > m - cut.start ? cut.start : m - cut.start;
  return {cut.start, longer + 1, false};
}

// The first place at or after text where needle (not empty) occurs, or
// null. The first `known` bytes of text are known to lie before its end;
// more are measured as the windows need them, in blocks (findEndWithin), so
// that the text is read no further than a window that can still match, and
// only where its blocks allow. Out of line: inlined, its registers
// would cost every short lookup a longer prologue.
template <class Lanes>
[[gnu::noinline]] const char* search(const char* text, std::size_t known, const char* needle) noexcept {
  const std::size_t m = static_cast<std::size_t>(scan::findEnd<Lanes>(needle) - needle);
  const Factorization f = factorize(needle, m);
  const std::size_t kept = f.periodic ? m - f.period : 0;
  std::size_t at = 0;       // the window's start in text
  std::size_t matched = 0;  // its first bytes known to match from the last move
  for (;;) {
    if (known < at + m) {
      // Measure a needle's length beyond what this window needs, so that
      // the next windows rarely have to stop for it.
      const char* end = scan::findEndWithin<Lanes>(text + known, at + 2 * m - known + 64);
      known = static_cast<std::size_t>(end - text);
      if (known < at + m) return nullptr;
    }
    std::size_t i = f.left > matched ? f.left : matched;
    while (i < m && needle[i] == text[at + i]) ++i;
    if (i < m) {
      at += i - f.left + 1;
      matched = 0;
      continue;
    }
    i = f.left;
    while (i > matched && needle[i - 1] == text[at + i - 1]) --i;
    if (i <= matched) return text + at;
    at += f.period;
    matched = kept;
  }
}

}  // namespace bcx::two_way
