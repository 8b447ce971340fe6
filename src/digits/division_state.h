// The state of the plain one-character-per-step loop and its step, which
// every path of the long division keeps and falls back on: a block holding
// a character other than a digit, and the few characters too short for a
// block, go through the same step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/text.h"

namespace bcx::digits {

struct Division {
  uint32_t r = 0;        // the running remainder, modulo 2^32
  std::size_t k = 0;     // quotient characters written
  bool started = false;  // a quotient character has been written

  void step(char c, uint32_t divisor, char* quotient) noexcept {
    r = 10u * r + static_cast<uint32_t>(digitValue(c));
    if (r >= divisor) {
      const uint32_t q = r / divisor;
      r %= divisor;
      quotient[k++] = static_cast<char>(static_cast<unsigned char>(48u + q));
      started = true;
    } else if (started) {
      quotient[k++] = '0';
    }
  }

  void steps(const char* p, std::size_t n, uint32_t divisor, char* quotient) noexcept {
    for (std::size_t i = 0; i < n; ++i) step(p[i], divisor, quotient);
  }

  // "0" if nothing was written, then the NUL; the final running remainder.
  uint32_t finish(char* quotient) noexcept {
    if (k == 0) quotient[k++] = '0';
    quotient[k] = '\0';
    return r;
  }
};

}  // namespace bcx::digits
