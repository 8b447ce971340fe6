// The high 64 bits of a 64 x 64-bit product, for the division's reciprocal.
// Targets with a 128-bit integer type (x86-64, AArch64, s390x under GCC and
// Clang) multiply directly; others (32-bit x86, the Windows DLL) take the
// portable form, which every target also builds so that tests compare both.
#pragma once

#include <cstdint>

#include "common/cpu.h"

namespace bcx::digits {

// Four 32 x 32-bit products; the carry out of the low half is the sum of the
// cross products' low halves and the low product's high half, past 32 bits.
constexpr uint64_t mulHighPortable(uint64_t a, uint64_t b) noexcept {
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t low = aLo * bLo, mid1 = aHi * bLo, mid2 = aLo * bHi;
  const uint64_t carry = ((low >> 32) + (mid1 & 0xFFFFFFFFu) + (mid2 & 0xFFFFFFFFu)) >> 32;
  return aHi * bHi + (mid1 >> 32) + (mid2 >> 32) + carry;
}

// Whether mulHigh is one hardware multiply on this target.
#if defined(BCX_HAVE_MUL128)
constexpr bool kHardwareMulHigh = true;
#else
constexpr bool kHardwareMulHigh = false;
#endif

inline uint64_t mulHigh(uint64_t a, uint64_t b) noexcept {
#if defined(BCX_HAVE_MUL128)
  __extension__ typedef unsigned __int128 Uint128;
  return static_cast<uint64_t>((static_cast<Uint128>(a) * b) >> 64);
#else
  return mulHighPortable(a, b);
#endif
}

}  // namespace bcx::digits
