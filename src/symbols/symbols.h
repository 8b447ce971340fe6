// Codeword bits, symbol lookup and the three-value extremes.
#pragma once

#include <cstdint>

namespace bcx::symbols {

// The low 8 bits of value as '0'/'1', bit 7 first, then a NUL (9 characters).
void writeBits(int32_t value, char* out) noexcept;

// Least and greatest of three by the library's comparison rules: a later
// value replaces the candidate in MIN3 unless it is >= the candidate (so a
// failed comparison with a NaN takes it), in MAX3 only if it is > the
// candidate (so a NaN never replaces one). Ties keep the earlier value.
double min3(double a, double b, double c) noexcept;
double max3(double a, double b, double c) noexcept;

}  // namespace bcx::symbols
