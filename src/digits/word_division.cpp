#include "digits/word_division.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "digits/decimal_blocks.h"
#include "digits/division_state.h"
#include "digits/long_division.h"
#include "digits/word_steps.h"
#if defined(BCX_HAVE_SSE2)
#include "digits/x86/word_chains_sse2.h"
#else
#include "digits/word_chains_swar.h"
#endif

// How 8 digits make one step. While the characters are digits and the
// divisor d lies in the exact range, a run of n digits with value v is
// ordinary long division (block_divisor.h): its n quotient characters are
// the digits of floor((r 10^n + v) / d), leading zeros included, and the new
// running remainder is (r 10^n + v) mod d. For n <= 8, r < d keeps
// t = r 10^n + v below d 2^32, so t's high word is below d and the quotient,
// below 10^n, fits 32 bits: exactly what the 64-by-32-bit division of 32-bit
// x86 (divl) needs, one instruction giving quotient and remainder. r 10^n is
// one 32 x 32-bit product.
//
// Blocks are aligned to the dividend's end, as on the short path: first the
// h = n mod 16 characters of the head (a piece of h - 8 and one of 8, or one
// of h), then whole blocks of 16, each two 8-digit steps. A piece or block
// holding a character other than a digit goes through the plain step, which
// keeps the same state. Writes go to positions at or before the characters
// already read, so the quotient may replace the dividend in place; nothing
// is read at or beyond dividend.size().

namespace bcx::digits {
namespace {

using namespace words;

// The number of decimal digits of 1 <= q < 10^8 (as decimalDigits).
inline std::size_t decimalDigits32(uint32_t q) noexcept {
  const auto t = (static_cast<std::size_t>(std::bit_width(q)) * 1233) >> 12;
  return t + (q >= kPowersOfTen32[t] ? 1 : 0);
}

// q < 10^c, 1 <= c <= 8, as exactly c digit characters at out.
inline void writeDigits32(uint32_t q, std::size_t c, char* out) noexcept {
  if (c == 8) {
    write8Word(q, out);
    return;
  }
  char text[8];
  write8Word(q, text);
  const char* from = text + 8 - c;
  if (c >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + c - 4, 4);
    std::memcpy(out, &a, 4);
    std::memcpy(out + c - 4, &b, 4);
  } else {
    for (std::size_t i = 0; i < c; ++i) out[i] = from[i];
  }
}

// Appends the n <= 8 quotient characters of a piece whose quotient is
// q < 10^n, or, before the first quotient character, q's digits without
// leading zeros (none if q is 0).
inline void put(Division& state, uint32_t q, std::size_t n, char* quotient) noexcept {
  if (state.started) {
    writeDigits32(q, n, quotient + state.k);
    state.k += n;
    return;
  }
  if (q == 0) return;
  const std::size_t c = decimalDigits32(q);
  writeDigits32(q, c, quotient + state.k);
  state.k += c;
  state.started = true;
}

// The value of n <= 8 characters, false if any is not a digit.
inline bool readPiece(const char* p, std::size_t n, uint32_t& value) noexcept {
  if (n == 8) return read8Word(p, value);
  uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!isDigit(p[i])) return false;
    v = 10 * v + static_cast<uint32_t>(p[i] - '0');
  }
  value = v;
  return true;
}

// The n <= 8 characters at p: as one step if all are digits.
inline void dividePiece(Division& state, const char* p, std::size_t n, uint32_t d, char* quotient) noexcept {
  uint32_t value;
  if (readPiece(p, n, value)) {
    put(state, blockStep(state.r, value, n, d), n, quotient);
  } else {
    state.steps(p, n, d, quotient);
  }
}

// Long runs as several chains. One chain of 8-digit steps waits on each
// remainder in turn (a product, an addition and a division, about 14 cycles
// on the processors measured), while the divider takes a new division every
// few cycles: cutting a run of places (8-digit blocks) into kWordChains
// segments, finding the remainder each segment starts with, then dividing
// all segments side by side keeps the divider busy instead. A segment's
// quotient depends on the digits before it only through the remainder
// entering it: with P = 10^(8 S) mod d for segments of S places, the
// remainder entering segment j + 1 is (R_j P + L_j) mod d, where R_j enters
// segment j and L_j is what segment j leaves from 0, the sum of its places'
// numbers v_i, each times 10^(8 (S - 1 - i)) mod d, taken mod d. The first
// pass reads the run's numbers and forms those sums (products and additions
// only); joining them gives every R_j; the second pass divides the segments
// side by side from their R_j and writes the quotient. A run holding a
// character other than a digit is left, with nothing of it written, to the
// single chain. The whole run is read before any of its quotient is written,
// and the quotient lands at or before its own digits whenever the quotient
// buffer starts at or before the dividend (in place, it lags by the leading
// zeros dropped); a quotient buffer that starts inside the dividend, ahead of
// it, is left to the single chain.

// Divides runs of whole 16-character blocks from p on, before end, in
// chains, once the quotient has started: r is the running remainder, out
// where the quotient goes. On return p, out and r stand after the runs done,
// which may be none.
[[gnu::noinline]] void divideWordChains(uint32_t& r, const char*& p, char*& out, const char* end, uint32_t d) noexcept {
  // Addresses as numbers: the two buffers need not be one object.
  if (reinterpret_cast<uintptr_t>(out) > reinterpret_cast<uintptr_t>(p) &&
      reinterpret_cast<uintptr_t>(out) < reinterpret_cast<uintptr_t>(end))
    return;
  const char* at = p;
  char* to = out;
  uint32_t rest = r;
  // Segments of kMaxSegmentPlaces, and the last run's shorter ones.
  const auto segmentPlaces = [&] {
    const std::size_t places = static_cast<std::size_t>(end - at) / 8 / kWordChains;
    return places >= kMaxSegmentPlaces ? kMaxSegmentPlaces : places & ~std::size_t{1};
  };
  std::size_t s = segmentPlaces();
  if (s < kMinSegmentPlaces) return;
  const Factors factors(d, s + 1);
  Values value;
  uint32_t chain[kWordChains];
  for (; s >= kMinSegmentPlaces; s = segmentPlaces()) {
    uint64_t sum[kWordChains - 1];
    if (!firstPass(at, s, factors, value, sum)) break;
    const uint32_t power = factors.at[s];
    chain[0] = rest;
#pragma GCC unroll 4
    for (std::size_t j = 1; j < kWordChains; ++j) {
      const uint64_t t = uint64_t{chain[j - 1]} * power + reduce(sum[j - 1], d);
      divideLong32(static_cast<uint32_t>(t >> 32), static_cast<uint32_t>(t), d, chain[j]);
    }
    for (std::size_t i = 0; i < s; i += 2) {
#pragma GCC unroll 4
      for (std::size_t j = 0; j < kWordChains; ++j) {
        const uint32_t first = blockStep(chain[j], value[j][i], 8, d);
        const uint32_t second = blockStep(chain[j], value[j][i + 1], 8, d);
        write16Halves(first, second, to + 8 * (j * s + i));
      }
    }
    rest = chain[kWordChains - 1];
    at += 8 * kWordChains * s;
    to += 8 * kWordChains * s;
  }
  r = rest;
  p = at;
  out = to;
}

}  // namespace

uint32_t divideDecimalWords(std::string_view dividend, uint32_t d, char* quotient) noexcept {
  // Outside the exact range steps may wrap, and 0 is the caller's fault: the
  // plain loop answers both.
  if (d == 0 || d > kExactDivisorMax) return divideDecimalPlain(dividend, d, quotient);
  Division state;
  const char* p = dividend.data();
  const char* const end = p + dividend.size();
  if (const std::size_t h = dividend.size() % 16; h > 8) {
    dividePiece(state, p, h - 8, d, quotient);
    dividePiece(state, p + h - 8, 8, d, quotient);
    p += h;
  } else if (h != 0) {
    dividePiece(state, p, h, d, quotient);
    p += h;
  }
  // Until the quotient starts, block by block.
  for (; p != end && !state.started; p += 16) {
    uint32_t a, b;
    if (!read16Halves(p, a, b)) {
      state.steps(p, 16, d, quotient);
      continue;
    }
    const uint32_t qa = blockStep(state.r, a, 8, d);
    const uint32_t qb = blockStep(state.r, b, 8, d);
    if (qa != 0) {
      const std::size_t c = decimalDigits32(qa);
      writeDigits32(qa, c, quotient);
      write8Word(qb, quotient + c);
      state.k = c + 8;
      state.started = true;
    } else {
      put(state, qb, 8, quotient);
    }
  }
  // Then every block writes 16 characters: the chains while they can, the
  // single chain up to the next block that is not all digits.
  uint32_t r = state.r;
  char* out = quotient + state.k;
  while (p != end) {
    if (static_cast<std::size_t>(end - p) >= kWordChainsFrom) divideWordChains(r, p, out, end, d);
    uint32_t a, b;
    for (; p != end && read16Halves(p, a, b); p += 16, out += 16) {
      const uint32_t qa = blockStep(r, a, 8, d);
      const uint32_t qb = blockStep(r, b, 8, d);
      write16Halves(qa, qb, out);
    }
    if (p == end) break;
    state.r = r;
    state.k = static_cast<std::size_t>(out - quotient);
    state.steps(p, 16, d, quotient);
    r = state.r;
    out = quotient + state.k;
    p += 16;
  }
  state.r = r;
  state.k = static_cast<std::size_t>(out - quotient);
  return state.finish(quotient);
}

}  // namespace bcx::digits
