// Decimal blocks: 8 and 16 digit characters read as numbers, tested for
// being digits on the way, and numbers written back as exactly that many
// digit characters, leading zeros included. The 16-character forms in SSE2
// where the target has it (every x86-64: x86/decimal_blocks_sse2.h), in SWAR
// arithmetic on 64-bit words (here) elsewhere; 32 characters at a time with
// AVX2 in x86/decimal_blocks_avx2.h, for kernels that the processor check
// has chosen.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/ascii_digits.h"
#include "common/byte_order.h"
#include "common/cpu.h"

namespace bcx::digits {

constexpr uint64_t kTen8 = 100000000u;

// 10^k for k = 0..19: the place of a run of k digits (up to 16), and the
// divisors the rounding splits 19 gathered digits by.
inline constexpr uint64_t kPowersOfTen[20] = {1u,
                                              10u,
                                              100u,
                                              1000u,
                                              10000u,
                                              100000u,
                                              1000000u,
                                              10000000u,
                                              kTen8,
                                              kTen8 * 10u,
                                              kTen8 * 100u,
                                              kTen8 * 1000u,
                                              kTen8 * 10000u,
                                              kTen8 * 100000u,
                                              kTen8 * 1000000u,
                                              kTen8 * 10000000u,
                                              kTen8* kTen8,
                                              kTen8* kTen8 * 10u,
                                              kTen8* kTen8 * 100u,
                                              kTen8* kTen8 * 1000u};

// SWAR on 64-bit words, the first character in the lowest byte: for the
// short tails everywhere, and for whole blocks where SSE2 is missing.
constexpr uint64_t kAsciiZeros = 0x3030303030303030u;

// The value of 8 digit characters: pairs, then quadruples, then the whole.
inline uint64_t parse8(uint64_t v) noexcept {
  v -= kAsciiZeros;
  v = v * 10 + (v >> 8);
  const uint64_t mask = 0x000000FF000000FFu;
  const uint64_t mul1 = 100 + (uint64_t{1000000} << 32);
  const uint64_t mul2 = 1 + (uint64_t{10000} << 32);
  return (((v & mask) * mul1) + (((v >> 16) & mask) * mul2)) >> 32;
}

// q < 10^8 as 8 digit characters in a word (P. Khuong's radix split by 10^4, 10^2, 10).
inline uint64_t format8(uint64_t q) noexcept {
  const uint64_t merged = (q / 10000) | ((q % 10000) << 32);
  const uint64_t top = ((merged * 10486) >> 20) & ((uint64_t{0x7F} << 32) | 0x7F);
  const uint64_t hundreds = ((merged - 100 * top) << 16) + top;
  uint64_t tens = ((hundreds * 103) >> 10) & 0x000F000F000F000Fu;
  tens += (hundreds - 10 * tens) << 8;
  return tens + kAsciiZeros;
}

// The same on 32-bit words of 4 characters, for targets whose 64-bit
// arithmetic is made of 32-bit steps (32-bit x86).
constexpr uint32_t kAsciiZeros32 = 0x30303030u;

// Whether the 4 characters of word are all digits (as eightDigits).
inline bool fourDigits(uint32_t word) noexcept {
  constexpr uint32_t kHigh = 0xF0F0F0F0u;
  return ((word & kHigh) | (((word + 0x06060606u) & kHigh) >> 4)) == 0x33333333u;
}

// The value of 4 digit characters: two pairs, then the whole.
inline uint32_t parse4(uint32_t v) noexcept {
  v -= kAsciiZeros32;
  v = v * 10 + (v >> 8);
  return (v & 0xFF) * 100 + ((v >> 16) & 0xFF);
}

// The 8 characters at p: false if any is not a digit, else their value.
inline bool read8Word(const char* p, uint32_t& value) noexcept {
  const uint32_t a = loadLittle32(p), b = loadLittle32(p + 4);
  if (!fourDigits(a) || !fourDigits(b)) return false;
  value = parse4(a) * 10000 + parse4(b);
  return true;
}

// "00" to "99", for writing 8 digits as four pairs: on 32-bit words, two
// table loads cost less than the multiplies that form a pair in a word.
inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// q < 10^8 as 8 digit characters at out.
inline void write8Word(uint32_t q, char* out) noexcept {
  const uint32_t hi = q / 10000, lo = q % 10000;
  const uint32_t a = hi / 100, b = hi % 100, c = lo / 100, e = lo % 100;
  std::memcpy(out, kDigitPairs + 2 * a, 2);
  std::memcpy(out + 2, kDigitPairs + 2 * b, 2);
  std::memcpy(out + 4, kDigitPairs + 2 * c, 2);
  std::memcpy(out + 6, kDigitPairs + 2 * e, 2);
}

}  // namespace bcx::digits

// The 16-character blocks: read16, write16, read16Halves, write16Halves.
#if defined(BCX_HAVE_SSE2)
#include "digits/x86/decimal_blocks_sse2.h"
#else
#include "digits/decimal_blocks_swar.h"
#endif
