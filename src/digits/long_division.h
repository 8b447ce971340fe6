// Long division of a digit string by a 32-bit unsigned divisor, one dividend
// character at a time, as by hand. Only the running remainder is held as a
// number, so dividends of any length divide exactly while the divisor lies in
// 1..kExactDivisorMax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bcx::digits {

// The largest divisor d for which a step never exceeds 32 bits: the running
// remainder is at most d - 1, so a step forms at most 10(d - 1) + 9 = 10d - 1,
// and 10 x 429496729 - 1 = 4294967289 <= 2^32 - 1 while 10 x 429496730 - 1 is not.
constexpr uint32_t kExactDivisorMax = 429496729u;

// The fast path divides blocks of 16 digits at once. A block step forms
// r 10^16 + B < d 10^16 (r < d, B < 10^16), which fits one 64-bit word
// while d 10^16 <= 2^64: up to d = 1844 (1845 x 10^16 > 2^64). Larger
// divisors take each block as two of 8 digits.
constexpr uint64_t kTen16 = 10000000000000000u;
constexpr uint32_t kWideBlockDivisorMax = static_cast<uint32_t>(UINT64_MAX / kTen16);
static_assert(kWideBlockDivisorMax == 1844);

// From this dividend length on, the fast path divides by a reciprocal of the
// divisor that needs no correction (a multiply and a shift per block). Its
// setup costs three 64-bit divisions, which a dividend of 8 blocks pays back
// (measured by bench/division_bench.cpp); shorter ones take a near
// reciprocal that one division sets up and each block corrects.
constexpr std::size_t kReciprocalFrom = 128;

// Divides dividend by divisor (not 0 unless dividend is empty). Writes the
// quotient and its NUL into quotient: at most dividend.size() + 1 characters,
// exactly "0" when no step reaches the divisor. A step writes at or before
// the character it has just read, so quotient may alias the dividend.
// Each character enters with its digit value; arithmetic on the running
// remainder wraps modulo 2^32, and a quotient character is 48 plus the step's
// quotient, modulo 256. Returns the final running remainder.
uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept;

// divideDecimal without the kernels chosen at run time for the processor at
// hand (AVX2 on x86-64): only what every processor of the build's target has.
// It is what divideDecimal runs where those kernels cannot, and tests compare
// both with the plain loop on any machine that runs them.
uint32_t divideDecimalBaseline(std::string_view dividend, uint32_t divisor, char* quotient) noexcept;

// The same division done plainly, one character per step, for every input.
// divideDecimal must agree with it on everything; tests and fuzzers compare.
uint32_t divideDecimalPlain(std::string_view dividend, uint32_t divisor, char* quotient) noexcept;

}  // namespace bcx::digits
