#include "digits/chained_division.h"

#include <cstdint>

#include "digits/decimal_blocks.h"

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

namespace bcx::digits {
namespace {

constexpr std::size_t kChains = 4;
constexpr std::size_t kSegmentBlocks = 64;
constexpr std::size_t kChunkBlocks = kChains * kSegmentBlocks;
// The loops over the chains are unrolled whole (#pragma GCC unroll), so
// that each chain's remainder stays in a register at -O2 as at -O3.
static_assert(kChains == 4, "the chains' loops are unrolled by 4");
static_assert(16 * kChunkBlocks == kChainedFrom);
static_assert(kSegmentBlocks % 2 == 0, "segments are read and written two blocks at a time");

using Values = uint64_t[kChains][kSegmentBlocks];

// The first pass over a chunk and the second pass's writing, 16 characters
// at a time: the segments' remainders by block steps, chain by chain.
struct NarrowBlocks {
  explicit NarrowBlocks(const BlockDivisor&) noexcept {}

  // The chunk's numbers into value, and into left the remainder that each
  // segment but the last leaves from 0; false if any character is not a
  // digit.
  static bool firstPass(const char* p, Values& value, uint64_t (&left)[kChains - 1], const BlockDivisor& steps) noexcept {
    bool digits = true;
    for (std::size_t i = 0; i < kSegmentBlocks; i += 2) {
#pragma GCC unroll 4
      for (std::size_t j = 0; j < kChains; ++j) {
        const char* at = p + 16 * (j * kSegmentBlocks + i);
        digits &= read16(at, value[j][i]);
        digits &= read16(at + 16, value[j][i + 1]);
      }
#pragma GCC unroll 4
      for (std::size_t j = 0; j < kChains - 1; ++j) {
        steps.remainderStep(left[j], value[j][i]);
        steps.remainderStep(left[j], value[j][i + 1]);
      }
    }
    return digits;
  }
  static void write2(uint64_t first, uint64_t second, char* out) noexcept {
    write16(first, out);
    write16(second, out + 16);
  }
};

#if defined(BCX_DIVISION_AVX2)
// The same with AVX2, 32 characters at a time. The first pass finds a
// segment's remainder without chains: it is the sum of its 8-digit numbers,
// each times 10^(8 k) mod d for its place k from the segment's end, taken
// mod d. The products (below 10^8 2^29) are summed in four 64-bit lanes,
// 32 to a lane: below 2^62, where the reciprocal still reduces them.
struct WideBlocks {
  // The places' factors, two blocks to a vector: for blocks i and i + 1,
  // those of i's first and second 8 digits, then i + 1's.
  __m256i factor[kSegmentBlocks / 2];

  BCX_TARGET_AVX2 explicit WideBlocks(const BlockDivisor& steps) noexcept {
    // 10^(8 k) mod d for every place k, in four interleaved chains.
    uint64_t power[2 * kSegmentBlocks];
    power[0] = 1;
    power[1] = steps.reduce(kTen8);
    power[2] = steps.mulAddMod(power[1], power[1], 0);
    power[3] = steps.mulAddMod(power[2], power[1], 0);
    const uint64_t step = steps.mulAddMod(power[2], power[2], 0);
    for (std::size_t k = 4; k < 2 * kSegmentBlocks; ++k) power[k] = steps.mulAddMod(power[k - 4], step, 0);
    for (std::size_t i = 0; i < kSegmentBlocks; i += 2) {
      const std::size_t low = 2 * (kSegmentBlocks - 1 - i);  // block i's second 8 digits
      factor[i / 2] = _mm256_set_epi64x(static_cast<int64_t>(power[low - 2]), static_cast<int64_t>(power[low - 1]),
                                        static_cast<int64_t>(power[low]), static_cast<int64_t>(power[low + 1]));
    }
  }

  BCX_TARGET_AVX2 bool firstPass(const char* p, Values& value, uint64_t (&left)[kChains - 1],
                                 const BlockDivisor& steps) const noexcept {
    __m256i over = _mm256_setzero_si256();
    __m256i sum[kChains - 1];
    for (auto& s : sum) s = _mm256_setzero_si256();
    for (std::size_t i = 0; i < kSegmentBlocks; i += 2) {
#pragma GCC unroll 4
      for (std::size_t j = 0; j < kChains; ++j) {
        const Digits32 digits = parse32(p + 16 * (j * kSegmentBlocks + i));
        over = _mm256_or_si256(over, digits.over);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&value[j][i]),
                         _mm256_castsi256_si128(_mm256_permute4x64_epi64(digits.sixteens, 0x08)));
        if (j < kChains - 1) {
          // Lanes of 8-digit numbers in the order of the factors.
          const __m256i eights = _mm256_unpacklo_epi32(digits.eights, _mm256_setzero_si256());
          sum[j] = _mm256_add_epi64(sum[j], _mm256_mul_epu32(eights, factor[i / 2]));
        }
      }
    }
    for (std::size_t j = 0; j < kChains - 1; ++j) {
      alignas(32) uint64_t lane[4];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lane), sum[j]);
      left[j] = steps.reduce(steps.reduce(lane[0]) + steps.reduce(lane[1]) + steps.reduce(lane[2]) +
                             steps.reduce(lane[3]));
    }
    return _mm256_testz_si256(over, over) != 0;
  }
  BCX_TARGET_AVX2 static void write2(uint64_t first, uint64_t second, char* out) noexcept {
    write32(first, second, out);
  }
};
#endif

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

void divideChunksNarrow(uint64_t& remainder, const char*& from, char*& to, const char* end,
                        const BlockDivisor& divisor) noexcept {
  divideChunks<NarrowBlocks>(remainder, from, to, end, divisor);
}

#if defined(BCX_DIVISION_AVX2)
BCX_TARGET_AVX2 void divideChunksWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                      const BlockDivisor& divisor) noexcept {
  divideChunks<WideBlocks>(remainder, from, to, end, divisor);
}
#endif

}  // namespace

void divideChained(uint64_t& remainder, const char*& from, char*& to, const char* end, const BlockDivisor& divisor,
                   [[maybe_unused]] bool wide) noexcept {
#if defined(BCX_DIVISION_AVX2)
  if (wide) return divideChunksWide(remainder, from, to, end, divisor);
#endif
  divideChunksNarrow(remainder, from, to, end, divisor);
}

}  // namespace bcx::digits
