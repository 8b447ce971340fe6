// The chains (chained_chunks.h) with AVX2, 32 characters at a time.
#include "digits/x86/division_avx2.h"

#if defined(BCX_HAVE_AVX2)

#include <cstdint>

#include "digits/chained_chunks.h"
#include "digits/x86/decimal_blocks_avx2.h"

namespace bcx::digits {
namespace {

using chains::kChains;
using chains::kSegmentBlocks;
using chains::Values;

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
      // Not unrolled: four parses side by side need more than the 16 vector
      // registers, and on 64-bit Windows, whose stack is only 16-byte
      // aligned, the 32-byte spills then straddle cache lines whenever the
      // caller's stack sits at 16 mod 32 (30 % slower, measured).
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
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kChains - 1; ++j) {
      alignas(32) uint64_t lane[4];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lane), sum[j]);
      left[j] =
          steps.reduce(steps.reduce(lane[0]) + steps.reduce(lane[1]) + steps.reduce(lane[2]) + steps.reduce(lane[3]));
    }
    return _mm256_testz_si256(over, over) != 0;
  }
  BCX_TARGET_AVX2 static void write2(uint64_t first, uint64_t second, char* out) noexcept {
    write32(first, second, out);
  }
};

}  // namespace

BCX_TARGET_AVX2 void divideChunksWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                      const BlockDivisor& divisor) noexcept {
  chains::divideChunks<WideBlocks>(remainder, from, to, end, divisor);
}

}  // namespace bcx::digits

#endif
