// The long division's AVX2 kernels, 32 characters a round. x86-64
// guarantees only SSE2: the paths call these only where the caller allows
// the wide kernel, which division_dispatch.cpp does on processors with AVX2.
#pragma once

#include <cstdint>

#include "digits/block_divisor.h"
#include "digits/decimal_blocks.h"

#if defined(BCX_HAVE_AVX2)

namespace bcx::digits {

// Divides 32-character runs of digits while they last, once the quotient
// has started: two blocks per round (block_division_avx2.cpp). On return
// from, to and remainder stand after the rounds done.
BCX_TARGET_AVX2 void divideWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                const BlockDivisor& divisor) noexcept;

// divideChained's chunks with AVX2 (chained_division_avx2.cpp).
BCX_TARGET_AVX2 void divideChunksWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                      const BlockDivisor& divisor) noexcept;

}  // namespace bcx::digits

#endif
