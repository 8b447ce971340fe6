// The word chains' first pass (word_steps.h) on 32-bit words, for targets
// without SSE2: each 16-character block's two numbers by read16Halves, their
// products with the factors added in 64-bit sums.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/decimal_blocks.h"
#include "digits/word_steps.h"

namespace bcx::digits::words {

// The first pass over a run of kWordChains segments of s places at p: the
// places' numbers into value, and into sum the sum of each segment's numbers
// times their factors (all but the last segment's); false if any character
// is not a digit. The products are below 10^8 2^29 and at most 64 are summed:
// below 2^62.
inline bool firstPass(const char* p, std::size_t s, const Factors& factors, Values& value,
                      uint64_t (&sum)[kWordChains - 1]) noexcept {
  bool digits = true;
  for (auto& x : sum) x = 0;
  for (std::size_t i = 0; i < s; i += 2) {
    const uint32_t high = factors.at[s - 1 - i], low = factors.at[s - 2 - i];
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kWordChains; ++j) {
      digits &= read16Halves(p + 8 * (j * s + i), value[j][i], value[j][i + 1]);
      if (j < kWordChains - 1) sum[j] += uint64_t{value[j][i]} * high + uint64_t{value[j][i + 1]} * low;
    }
  }
  return digits;
}

}  // namespace bcx::digits::words
