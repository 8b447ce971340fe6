// The block path's AVX2 rounds (x86/division_avx2.h).
#include "digits/x86/division_avx2.h"

#if defined(BCX_HAVE_AVX2)

#include "digits/x86/decimal_blocks_avx2.h"

namespace bcx::digits {

BCX_TARGET_AVX2 void divideWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                const BlockDivisor& divisor) noexcept {
  // Locals, so that the quotient's stores cannot be taken to change them.
  const BlockDivisor blocks = divisor;
  uint64_t r = remainder;
  const char* p = from;
  char* out = to;
  uint64_t a, b;
  while (end - p >= 32 && read32(p, a, b)) {
    const uint64_t first = blocks.quotientStep(r, a);
    const uint64_t second = blocks.quotientStep(r, b);
    write32(first, second, out);
    out += 32;
    p += 32;
  }
  remainder = r;
  from = p;
  to = out;
}

}  // namespace bcx::digits

#endif
