// Blocks of up to 16 digits divided by a near reciprocal of the divisor,
// which one 64-bit division sets up: the short-dividend path's steps, and
// the few characters after a long dividend's last whole block.
//
// Short dividends divide each block r 10^L + B by a near reciprocal of d (a
// product, its high half corrected by at most 1; NearReciprocal), set up by
// one 64-bit division: r 10^L + B < d 10^L fits 64 bits for L = 16 when d <=
// 1844 (1844 x 10^16 < 2^64), and for L = 8 whatever d is; larger divisors
// take 16 digits as two blocks of 8. The first quotient character the plain
// loop writes is the first non-zero digit of the whole quotient, so leading
// zeros are dropped until one block's quotient is not 0.
//
// The short path aligns its blocks to the dividend's end: first the
// h = n mod 16 characters of the head, then whole blocks of 16. A quotient is then a
// first part of c digits followed by whole blocks, and divided again (as the
// base-900 conversion does, in place) its head is those c digits: each load
// of the next division (8 or 16 bytes, or single ones) lies inside one store
// of this one, which the processor can hand over without waiting for the cache.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_order.h"
#include "digits/decimal_blocks.h"
#include "digits/division_state.h"
#include "digits/high_multiply.h"
#include "digits/long_division.h"

namespace bcx::digits {

static_assert(kTen16 == kTen8 * kTen8);

// The number of decimal digits of 1 <= q < 10^16: floor(log10 q) is
// floor(log10 2 x bit width), 1233 / 2^12 standing for log10 2, or one less.
inline std::size_t decimalDigits(uint64_t q) noexcept {
  const auto t = (static_cast<std::size_t>(std::bit_width(q)) * 1233) >> 12;
  return t + (q >= kPowersOfTen[t] ? 1 : 0);
}

// The low n bytes of word at p (n = 1, 2, 4 or 8), its lowest byte first.
template <std::size_t N>
inline void storeLow(uint64_t word, char* p) noexcept {
  word = littleEndian(word);
  std::memcpy(p, &word, N);
}

// q < 10^c, 1 <= c <= 16, as exactly c digit characters at out, with at
// most two overlapping stores of 8, 4 or 2 bytes (16 in one store).
inline void writeDigits(uint64_t q, std::size_t c, char* out) noexcept {
  if (c == 16) {
    write16(q, out);
    return;
  }
  const uint64_t lo = format8(q % kTen8);  // the last 8 of 16 characters
  if (c >= 8) {
    const uint64_t hi = format8(q / kTen8);
    const auto s = static_cast<unsigned>(8 * (16 - c));  // the bytes of hi not written, in bits
    storeLow<8>(c == 8 ? lo : (hi >> s) | (lo << (64 - s)), out);
    storeLow<8>(lo, out + c - 8);
  } else if (c >= 4) {
    storeLow<4>(lo >> (8 * (8 - c)), out);
    storeLow<4>(lo >> 32, out + c - 4);
  } else if (c >= 2) {
    storeLow<2>(lo >> (8 * (8 - c)), out);
    storeLow<2>(lo >> 48, out + c - 2);
  } else {
    out[0] = static_cast<char>(lo >> 56);
  }
}

// Copies n <= 16 characters with at most two overlapping stores of 8 or 4.
inline void copyShort(char* to, const char* from, std::size_t n) noexcept {
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Appends the n <= 16 quotient characters of a block whose quotient is
// q < 10^n, or, before the first quotient character, q's digits without
// leading zeros (none if q is 0): all 16 formatted in one go, the part
// wanted copied.
inline void put(Division& state, uint64_t q, std::size_t n, char* quotient) noexcept {
  if (state.started && n == 16) {
    write16(q, quotient + state.k);
    state.k += 16;
    return;
  }
  if (!state.started && q == 0) return;
  char text[16];
  write16(q, text);
  const std::size_t length = state.started ? n : decimalDigits(q);
  state.started = true;
  copyShort(quotient + state.k, text + 16 - length, length);
  state.k += length;
}

// The quotient q of a block of n digits before the quotient has started,
// written as its digits without leading zeros (none if q is 0) straight into
// place, for the short path: the next division of the quotient in place
// then loads what these stores wrote (see the top of the file).
inline void startingBlock(Division& state, uint64_t q, char* quotient) noexcept {
  if (q == 0) return;
  const std::size_t c = decimalDigits(q);
  writeDigits(q, c, quotient);
  state.k = c;
  state.started = true;
}

// The value of up to 16 characters, false if any is not a digit.
inline bool readShort(const char* p, std::size_t n, uint64_t& value) noexcept {
  uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!isDigit(p[i])) return false;
    v = 10 * v + static_cast<uint64_t>(p[i] - '0');
  }
  value = v;
  return true;
}

// The last n characters before end, 8 <= n < 16, with two 8-character loads
// inside them (the second overlapping the first, its overlap taken as '0'):
// false if any is not a digit, else their value. Nothing before them is
// read, where an in-place quotient may just have been written.
inline bool readTail(const char* end, std::size_t n, uint64_t& value) noexcept {
  const uint64_t a = loadLittle64(end - n);
  uint64_t b = loadLittle64(end - 8);
  if (!eightDigits(a) || !eightDigits(b)) return false;
  const unsigned overlap = static_cast<unsigned>(16 - n);  // 1..8 bytes
  const uint64_t keep = overlap == 8 ? 0 : ~uint64_t{0} << (8 * overlap);
  b = (b & keep) | (kAsciiZeros & ~keep);
  value = parse8(a) * kPowersOfTen[n - 8] + parse8(b);
  return true;
}

// Division of any t < 2^64 by 1 <= d < 2^32 through m = floor((2^64 - 1) / d),
// one 64-bit division to set up. m falls short of 2^64 / d by at most 1, so
// t m / 2^64 falls short of t / d by less than t / 2^64 < 1: the high half of
// t m is the quotient or one less, and one comparison of the remainder with
// d puts it right.
struct NearReciprocal {
  uint64_t m;
  uint32_t d;

  explicit NearReciprocal(uint32_t divisor) noexcept : m(UINT64_MAX / divisor), d(divisor) {}
  uint64_t divide(uint64_t t, uint32_t& r) const noexcept {
    const uint64_t q = mulHigh(t, m);
    const uint64_t rest = t - q * d;
    const bool over = rest >= d;
    r = static_cast<uint32_t>(over ? rest - d : rest);
    return q + (over ? 1 : 0);
  }
};

// The quotient of r 10^n + b (b < 10^n, n <= 16) and its new r; divisors
// above kWideBlockDivisorMax take more than 8 digits in two steps.
inline uint64_t blockQuotient(uint32_t& r, uint64_t b, std::size_t n, const NearReciprocal& divisor) noexcept {
  if (n > 8 && divisor.d > kWideBlockDivisorMax) {
    const uint64_t head = b / kTen8;
    const uint64_t first = divisor.divide(r * kPowersOfTen[n - 8] + head, r);
    return first * kTen8 + divisor.divide(r * kTen8 + (b - head * kTen8), r);
  }
  return divisor.divide(r * kPowersOfTen[n] + b, r);
}

// The n < 16 characters at p, after a long dividend's whole blocks: as one
// block if all are digits (8 or more read with two 8-character loads, fewer
// one by one), else step by step.
inline void divideTail(Division& state, const char* p, std::size_t n, uint32_t d, char* quotient) noexcept {
  if (n == 0) return;
  const NearReciprocal divisor(d);
  uint64_t value;
  if (n >= 8 ? readTail(p + n, n, value) : readShort(p, n, value)) {
    put(state, blockQuotient(state.r, value, n, divisor), n, quotient);
  } else {
    state.steps(p, n, divisor.d, quotient);
  }
}

}  // namespace bcx::digits
