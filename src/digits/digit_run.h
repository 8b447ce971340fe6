// Runs of digits and of '0's at a place in a text, counted and read in the
// text's aligned blocks (common/aligned_blocks.h) with no branch per
// character: how long the run is, and the value of up to 16 digits. A
// bounded text's bytes past its end count as stopping, and its next block
// is read only if the text reaches into it; a NUL-terminated text's run
// ends at its NUL at the latest, so a block that the run fills holds no NUL
// and the next one may be read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "common/aligned_blocks.h"
#include "common/byte_order.h"
#include "digits/decimal_blocks.h"
#include "digits/text_kinds.h"

namespace bcx::digits {

using blocks::NativeLanes;

// The value of the first k characters of the word, all digits, 1 <= k <= 8:
// shifted to the top, the rest drop out and '0's come in below them.
inline uint64_t leadingValue(uint64_t word, unsigned k) noexcept {
  return parse8(((word - kAsciiZeros) << (64 - 8 * k)) + kAsciiZeros);
}

struct DigitRun {
  std::size_t count;  // 0..16
  uint64_t value;     // below 10^16
};

// The classes a run is made of.
struct DigitBytes {
  template <class Lanes>
  BCX_BLOCK_INLINE static typename Lanes::Mask of(typename Lanes::Block b) noexcept {
    return Lanes::digits(b);
  }
};
struct ZeroChars {
  template <class Lanes>
  BCX_BLOCK_INLINE static typename Lanes::Mask of(typename Lanes::Block b) noexcept {
    return Lanes::equal(b, '0');
  }
};

// The bytes of the block at a that lie past the text (none for a
// NUL-terminated one, whose NUL belongs to no class), and whether the block
// at a lies inside the text at all.
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask pastEnd(const char*, Terminated) noexcept {
  return 0;
}
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask pastEnd(const char* a, Bounded text) noexcept {
  const auto n = static_cast<std::size_t>(text.end - a);
  return n >= Lanes::kSize ? 0 : blocks::fromPlace<Lanes>(n);
}
BCX_BLOCK_INLINE bool reaches(const char*, Terminated) noexcept { return true; }
BCX_BLOCK_INLINE bool reaches(const char* a, Bounded text) noexcept { return a < text.end; }

// How many bytes from p on are of the class, counting at most limit.
template <class Class, class Lanes = NativeLanes, class Text>
BCX_READS_PAST_NUL inline std::size_t runLength(const char* p, Text text, std::size_t limit) noexcept {
  if (!reaches(p, text)) return 0;
  const char* a = blocks::blockOf<Lanes>(p);
  const auto off = static_cast<std::size_t>(p - a);
  auto other = ((~Class::template of<Lanes>(Lanes::load(a))) & Lanes::kAll) | pastEnd<Lanes>(a, text);
  if ((other = blocks::dropBefore<Lanes>(other, off)) != 0) {
    const std::size_t n = blocks::firstOf<Lanes>(other);
    return n < limit ? n : limit;
  }
  for (std::size_t n = Lanes::kSize - off; n < limit; n += Lanes::kSize) {
    a += Lanes::kSize;
    if (!reaches(a, text)) return n;
    other = ((~Class::template of<Lanes>(Lanes::load(a))) & Lanes::kAll) | pastEnd<Lanes>(a, text);
    if (other != 0) {
      const std::size_t m = n + blocks::firstOf<Lanes>(other);
      return m < limit ? m : limit;
    }
  }
  return limit;
}

// The value of the k digits at p (k <= 16), loading only the blocks that
// hold them: words of 8, each shifted to its first digit.
BCX_READS_PAST_NUL inline uint64_t digitsValue(blocks::WordLanes, const char* p, std::size_t k) noexcept {
  uint64_t v = 0;
  while (k != 0) {
    const char* a = blocks::blockOf<blocks::WordLanes>(p);
    const auto off = static_cast<std::size_t>(p - a);
    const std::size_t n = k < 8 - off ? k : 8 - off;
    v = v * kPowersOfTen[n] + leadingValue(blocks::WordLanes::load(a) >> (8 * off), static_cast<unsigned>(n));
    p += n;
    k -= n;
  }
  return v;
}

template <class Text>
BCX_READS_PAST_NUL inline DigitRun digitRun16(blocks::WordLanes, const char* p, Text text) noexcept {
  const std::size_t k = runLength<DigitBytes, blocks::WordLanes>(p, text, 16);
  return {k, digitsValue(blocks::WordLanes{}, p, k)};
}

}  // namespace bcx::digits

// The SSE2 forms of the run (blocks::Sse2Lanes), built on the classes and
// bounds above: declared before digitRun, which picks its form by overload.
#if defined(BCX_HAVE_SSE2)
#include "digits/x86/digit_run_sse2.h"
#endif

namespace bcx::digits {

// The run of digits at p, at most 16: how many and their value.
template <class Lanes = NativeLanes, class Text>
BCX_READS_PAST_NUL inline DigitRun digitRun(const char* p, Text text) noexcept {
  return digitRun16(Lanes{}, p, text);
}

}  // namespace bcx::digits
