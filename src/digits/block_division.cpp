#include "digits/block_division.h"

#include "digits/block_divisor.h"
#include "digits/chained_division.h"
#include "digits/decimal_blocks.h"
#include "digits/division_state.h"
#include "digits/short_blocks.h"
#include "digits/x86/division_avx2.h"

// Blocks of 16 characters are tested, read and written with SSE2 where the
// target has it (it is part of every x86-64), and with SWAR arithmetic on
// 64-bit words elsewhere; on x86-64 processors with AVX2, chosen at run time,
// long dividends go 32 characters a round. Runs of kChainedFrom characters
// or more, once the quotient has started, are divided in several independent
// chains (chained_division.cpp) on targets with a hardware multiply-high,
// whose multipliers one block step waiting on the last would leave idle. The
// characters after the last whole block form one more block
// (short_division.cpp). A block holding any non-digit goes through the plain
// step, which keeps the same state. Writes go to positions at or before the
// characters already read, so the quotient may replace the dividend in
// place; nothing is read at or beyond dividend.size(), and nothing is
// written past the quotient's NUL.

namespace bcx::digits {

uint32_t divideLong(std::string_view dividend, uint32_t d, char* quotient, [[maybe_unused]] bool wide) noexcept {
  const BlockDivisor blocks(d);
  // A copy whose address the chains and the AVX2 rounds are not given, so
  // that the quotient's stores cannot be taken to change it.
  const BlockDivisor step = blocks;
  Division state;
  const char* p = dividend.data();
  const char* const end = p + dividend.size();
  while (end - p >= 16) {
    uint64_t block;
    if (!read16(p, block)) {
      state.steps(p, 16, d, quotient);
      p += 16;
      continue;
    }
    if (!state.started) {
      uint64_t r = state.r;
      const uint64_t q = step.quotientStep(r, block);
      state.r = static_cast<uint32_t>(r);
      put(state, q, 16, quotient);
      p += 16;
      continue;
    }
    // Once the quotient has started, every block writes 16 characters: the
    // running remainder and the output position stay in registers.
    uint64_t r = state.r;
    char* out = quotient + state.k;
    if (kChainsPay && static_cast<std::size_t>(end - p) >= kChainedFrom) divideChained(r, p, out, end, blocks, wide);
#if defined(BCX_HAVE_AVX2)
    if (wide) divideWide(r, p, out, end, blocks);
#endif
    while (end - p >= 16 && read16(p, block)) {
      write16(step.quotientStep(r, block), out);
      out += 16;
      p += 16;
    }
    state.r = static_cast<uint32_t>(r);
    state.k = static_cast<std::size_t>(out - quotient);
  }
  divideTail(state, p, static_cast<std::size_t>(end - p), d, quotient);
  return state.finish(quotient);
}

}  // namespace bcx::digits
