// Long dividends by 16-digit blocks and a reciprocal of the divisor that
// needs no correction, paid for once per call (block_divisor.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::digits {

// divideDecimal for a divisor 2 <= d <= kExactDivisorMax; wide allows the
// AVX2 kernels (the caller has asked the processor).
uint32_t divideLong(std::string_view dividend, uint32_t d, char* quotient, bool wide) noexcept;

}  // namespace bcx::digits
