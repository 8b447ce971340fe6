// Aligned blocks of a text: 16 bytes in one SSE2 register where the target
// has it (every x86-64: x86/sse2_lanes.h), else words of 8 bytes, the first
// character in the lowest byte. A text is read only in the naturally aligned
// blocks that hold one of its bytes already known to lie at or before its
// end: the first block is the one holding the text's first byte, and the next
// is loaded only once the current one ended inside the text. A block never
// straddles a page, a tagging granule (16 bytes) or a word that a memory
// checker tracks, so the bytes after a NUL that the last block takes in are
// the text's own neighbours, loaded and never counted.
//
// Those bytes may belong to another allocation, which the address, hardware
// address and thread sanitizers would report: every function that loads a
// block carries BCX_READS_PAST_NUL and stays out of their instrumentation,
// and each of the helpers here is forced inline so that none is left out of
// line and instrumented.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_order.h"
#include "common/cpu.h"

#if defined(__GNUC__)
#define BCX_READS_PAST_NUL __attribute__((no_sanitize("address", "hwaddress", "thread")))
#define BCX_BLOCK_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define BCX_READS_PAST_NUL
#define BCX_BLOCK_INLINE __forceinline
#else
#define BCX_READS_PAST_NUL
#define BCX_BLOCK_INLINE inline
#endif

namespace bcx::blocks {

// Words of 8 bytes. A mask has the top bit of each byte that matches; the
// tests are exact byte by byte (no carry crosses from one byte into the
// next), so a mask can be shifted to drop the bytes before a position.
struct WordLanes {
  static constexpr std::size_t kSize = 8;
  static constexpr unsigned kBitsPerByte = 8;
  using Block = uint64_t;
  using Mask = uint64_t;
  static constexpr Mask kAll = 0x8080808080808080u;

  BCX_READS_PAST_NUL BCX_BLOCK_INLINE static Block load(const char* a) noexcept {
    uint64_t v;
#if defined(__GNUC__)
    __builtin_memcpy(&v, a, 8);
#else
    std::memcpy(&v, a, 8);
#endif
    return littleEndian(v);
  }

  // Bytes that are 0.
  BCX_BLOCK_INLINE static Mask zeros(Block b) noexcept {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((b & kLow7) + kLow7) | b | kLow7);
  }
  BCX_BLOCK_INLINE static Mask equal(Block b, char c) noexcept {
    return zeros(b ^ (uint64_t{static_cast<unsigned char>(c)} * 0x0101010101010101u));
  }
  // Bytes '0'..'9': the low 7 bits at least 0x30 and below 0x3A, the top
  // bit clear (each sum stays below 0x100, so nothing carries).
  BCX_BLOCK_INLINE static Mask digits(Block b) noexcept {
    const uint64_t low = b & 0x7F7F7F7F7F7F7F7Fu;
    return (low + 0x5050505050505050u) & ~(low + 0x4646464646464646u) & ~b & kAll;
  }
};

}  // namespace bcx::blocks

// 16 bytes in one SSE2 register, where the target has it.
#if defined(BCX_HAVE_SSE2)
#include "common/x86/sse2_lanes.h"
#endif

namespace bcx::blocks {

#if defined(BCX_HAVE_SSE2)
using NativeLanes = Sse2Lanes;
#else
using NativeLanes = WordLanes;
#endif

// The aligned block that holds p, and p's place in it.
template <class Lanes>
BCX_BLOCK_INLINE const char* blockOf(const char* p) noexcept {
  return p - (reinterpret_cast<std::uintptr_t>(p) & (Lanes::kSize - 1));
}

// The mask without its bytes before place `from`, shifted so that bit 0
// stands for that place.
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask dropBefore(typename Lanes::Mask m, std::size_t from) noexcept {
  return m >> (from * Lanes::kBitsPerByte);
}

// The place of the first byte a non-zero mask flags.
template <class Lanes>
BCX_BLOCK_INLINE std::size_t firstOf(typename Lanes::Mask m) noexcept {
  return static_cast<std::size_t>(std::countr_zero(m)) / Lanes::kBitsPerByte;
}

// Flags the places from n on (0 < n < kSize): bytes that lie past a bound.
template <class Lanes>
BCX_BLOCK_INLINE typename Lanes::Mask fromPlace(std::size_t n) noexcept {
  return Lanes::kAll & (~typename Lanes::Mask{0} << (n * Lanes::kBitsPerByte));
}

}  // namespace bcx::blocks
