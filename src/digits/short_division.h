// Dividends too short to pay for a reciprocal that needs no correction:
// blocks of up to 16 digits by a near reciprocal (short_blocks.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::digits {

// divideDecimal for a divisor 1 <= d <= kExactDivisorMax.
uint32_t divideShort(std::string_view dividend, uint32_t d, char* quotient) noexcept;

}  // namespace bcx::digits
