#include "digits/short_division.h"

#include "digits/short_blocks.h"

namespace bcx::digits {

// Out of line, so that the dispatch before it saves no registers.
[[gnu::noinline]] uint32_t divideShort(std::string_view dividend, uint32_t d, char* quotient) noexcept {
  const NearReciprocal divisor(d);
  Division state;
  const char* p = dividend.data();
  const char* const end = p + dividend.size();
  if (const std::size_t h = dividend.size() % 16; h != 0) {
    // A head of fewer than 8 characters goes step by step: its few steps
    // end sooner than a block's reading, dividing and writing would.
    uint64_t value;
    if (h >= 8 && readTail(p + h, h, value)) {
      startingBlock(state, blockQuotient(state.r, value, h, divisor), quotient);
    } else {
      state.steps(p, h, d, quotient);
    }
    p += h;
  }
  for (; p != end; p += 16) {
    uint64_t block;
    if (!read16(p, block)) {
      state.steps(p, 16, d, quotient);
    } else if (state.started) {
      write16(blockQuotient(state.r, block, 16, divisor), quotient + state.k);
      state.k += 16;
    } else {
      startingBlock(state, blockQuotient(state.r, block, 16, divisor), quotient);
    }
  }
  return state.finish(quotient);
}

}  // namespace bcx::digits
