// The chunk loop of the chained division (chained_division.cpp), written
// once for each form of its blocks: 16 characters at a time on every
// target, 32 with AVX2 (x86/chained_division_avx2.cpp).
//
// How the chains keep the single chain's results.
//
// The run is divided a chunk at a time, each chunk cut into kChains segments
// of kSegmentBlocks blocks. A segment's quotient characters depend on the
// digits before it only through the running remainder that enters it, and
// with P = 10^(16 kSegmentBlocks) mod d, the remainder entering segment j + 1
// is (R_j P + L_j) mod d, where R_j enters segment j and L_j is what segment
// j leaves from a remainder of 0. The first pass reads the chunk's digits
// into numbers and finds every L_j, the segments side by side (by block
// steps, or with AVX2 as a sum of products, see WideBlocks); joining them
// gives every R_j from the remainder entering the chunk; the second pass
// divides the segments side by side, each from its R_j, with the single
// chain's block step, and writes the quotient characters. The last segment
// leaves the remainder entering the next chunk. A chunk holding a character
// other than a digit ends the chunks before it, with nothing of it written.
//
// The whole chunk is read before any of its quotient is written, and its
// quotient lands at or before its own digits whenever the quotient buffer
// starts at or before the digits (in place, it lags by the leading zeros it
// dropped), so nothing unread is written over. A quotient buffer that starts
// inside the digits, ahead of them, is left to the single chain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/block_divisor.h"
#include "digits/chained_division.h"

namespace bcx::digits::chains {

constexpr std::size_t kChains = 4;
constexpr std::size_t kSegmentBlocks = 64;
constexpr std::size_t kChunkBlocks = kChains * kSegmentBlocks;
static_assert(16 * kChunkBlocks == kChainedFrom);
static_assert(kSegmentBlocks % 2 == 0, "segments are read and written two blocks at a time");
// The loops over the chains are unrolled whole (#pragma GCC unroll), so
// that each chain's remainder stays in a register at -O2 (the DLLs' build)
// as at -O3.
static_assert(kChains == 4, "the chains' loops are unrolled by 4");

using Values = uint64_t[kChains][kSegmentBlocks];

// The chunks while they last (see the top of the file).
template <class Blocks>
[[gnu::always_inline]] inline void divideChunks(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                                const BlockDivisor& divisor) noexcept {
  // Addresses as numbers: the two buffers need not be one object.
  const auto in = reinterpret_cast<uintptr_t>(from);
  const auto out = reinterpret_cast<uintptr_t>(to);
  if (out > in && out < reinterpret_cast<uintptr_t>(end)) return;

  // Locals, so that the quotient's stores cannot be taken to change them.
  const BlockDivisor steps = divisor;
  const uint64_t power = steps.blockPower(kSegmentBlocks);
  const Blocks blocks(steps);
  uint64_t r = remainder;
  const char* p = from;
  char* q = to;
  // A block that is not all digits may leave its number unset.
  Values value = {};
  for (; static_cast<std::size_t>(end - p) >= 16 * kChunkBlocks; p += 16 * kChunkBlocks, q += 16 * kChunkBlocks) {
    uint64_t left[kChains - 1] = {};
    if (!blocks.firstPass(p, value, left, steps)) break;

    uint64_t chain[kChains] = {r};
#pragma GCC unroll 4
    for (std::size_t j = 1; j < kChains; ++j) chain[j] = steps.mulAddMod(chain[j - 1], power, left[j - 1]);
    for (std::size_t i = 0; i < kSegmentBlocks; i += 2) {
#pragma GCC unroll 4
      for (std::size_t j = 0; j < kChains; ++j) {
        const uint64_t first = steps.quotientStep(chain[j], value[j][i]);
        const uint64_t second = steps.quotientStep(chain[j], value[j][i + 1]);
        blocks.write2(first, second, q + 16 * (j * kSegmentBlocks + i));
      }
    }
    r = chain[kChains - 1];
  }
  remainder = r;
  from = p;
  to = q;
}

}  // namespace bcx::digits::chains
