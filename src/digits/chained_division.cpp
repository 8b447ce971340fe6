#include "digits/chained_division.h"

#include <cstdint>

#include "digits/chained_chunks.h"
#include "digits/decimal_blocks.h"
#include "digits/x86/division_avx2.h"

// The chains (chained_chunks.h) with 16-character blocks, and the choice of
// the AVX2 form where the caller allows it.

namespace bcx::digits {
namespace {

using chains::kChains;
using chains::kSegmentBlocks;
using chains::Values;

// The first pass over a chunk and the second pass's writing, 16 characters
// at a time: the segments' remainders by block steps, chain by chain.
struct NarrowBlocks {
  explicit NarrowBlocks(const BlockDivisor&) noexcept {}

  // The chunk's numbers into value, and into left the remainder that each
  // segment but the last leaves from 0; false if any character is not a
  // digit.
  static bool firstPass(const char* p, Values& value, uint64_t (&left)[kChains - 1],
                        const BlockDivisor& steps) noexcept {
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

void divideChunksNarrow(uint64_t& remainder, const char*& from, char*& to, const char* end,
                        const BlockDivisor& divisor) noexcept {
  chains::divideChunks<NarrowBlocks>(remainder, from, to, end, divisor);
}

}  // namespace

void divideChained(uint64_t& remainder, const char*& from, char*& to, const char* end, const BlockDivisor& divisor,
                   [[maybe_unused]] bool wide) noexcept {
#if defined(BCX_HAVE_AVX2)
  if (wide) return divideChunksWide(remainder, from, to, end, divisor);
#endif
  divideChunksNarrow(remainder, from, to, end, divisor);
}

}  // namespace bcx::digits
