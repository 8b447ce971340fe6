#include "digits/word_division.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "digits/decimal_blocks.h"
#include "digits/division_state.h"
#include "digits/long_division.h"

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

constexpr uint32_t kPowersOfTen32[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// (hi 2^32 + lo) / d and, in r, its remainder, for hi < d.
inline uint32_t divideLong32(uint32_t hi, uint32_t lo, uint32_t d, uint32_t& r) noexcept {
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
  uint32_t q;
  __asm__("divl %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d) : "cc");
  return q;
#else
  const uint64_t t = (uint64_t{hi} << 32) | lo;
  r = static_cast<uint32_t>(t % d);
  return static_cast<uint32_t>(t / d);
#endif
}

// The quotient of r 10^n + v (v < 10^n, n <= 8) by d; r becomes its remainder.
inline uint32_t blockStep(uint32_t& r, uint32_t v, std::size_t n, uint32_t d) noexcept {
  const uint64_t t = uint64_t{r} * kPowersOfTen32[n] + v;
  return divideLong32(static_cast<uint32_t>(t >> 32), static_cast<uint32_t>(t), d, r);
}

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
constexpr std::size_t kWordChains = 4;
constexpr std::size_t kMaxSegmentPlaces = 64;  // a run of at most 2,048 characters
// Runs shorter than kWordChains segments of this many places take the single
// chain: the setup (the factors, a division each) would not pay.
constexpr std::size_t kMinSegmentPlaces = 8;
// The loops over the chains are unrolled whole (#pragma GCC unroll), so
// that each chain's remainder stays in a register at -O2 as at -O3.
static_assert(kWordChains == 4, "the chains' loops are unrolled by 4");
static_assert(kWordChainsFrom == 8 * kWordChains * kMinSegmentPlaces && kWordChainedRun == 8 * kWordChains * kMaxSegmentPlaces);
static_assert(kMaxSegmentPlaces % 2 == 0 && kMinSegmentPlaces % 2 == 0, "places are read two at a time");

// a b mod d, for a, b < d: the product's high word is below d.
inline uint32_t mulMod(uint32_t a, uint32_t b, uint32_t d) noexcept {
  const uint64_t t = uint64_t{a} * b;
  uint32_t r;
  divideLong32(static_cast<uint32_t>(t >> 32), static_cast<uint32_t>(t), d, r);
  return r;
}

// x mod d for any 64-bit x.
inline uint32_t reduce(uint64_t x, uint32_t d) noexcept {
  uint32_t r;
  divideLong32(static_cast<uint32_t>(x >> 32) % d, static_cast<uint32_t>(x), d, r);
  return r;
}

struct Factors {
  // 10^(8 k) mod d for k = 0..count - 1, count > kMinSegmentPlaces, in four
  // interleaved chains.
  uint32_t at[kMaxSegmentPlaces + 1];
  std::size_t count;

  Factors(uint32_t d, std::size_t n) noexcept : count(n) {
    at[0] = 1 % d;
    at[1] = 100000000u % d;
    at[2] = mulMod(at[1], at[1], d);
    at[3] = mulMod(at[2], at[1], d);
    const uint32_t step = mulMod(at[2], at[2], d);
    for (std::size_t k = 4; k < n; ++k) at[k] = mulMod(at[k - 4], step, d);
  }
};

using Values = uint32_t[kWordChains][kMaxSegmentPlaces];

// The first pass over a run of kWordChains segments of s places at p: the
// places' numbers into value, and into sum the sum of each segment's numbers
// times their factors (all but the last segment's); false if any character
// is not a digit. The products are below 10^8 2^29 and at most 64 are summed:
// below 2^62.
#if defined(BCX_HAVE_SSE2)
// Each 16-character block's two numbers stay in one vector, multiplied by
// their two factors in one step.
inline bool firstPass(const char* p, std::size_t s, const Factors& factors, Values& value,
                      uint64_t (&sum)[kWordChains - 1]) noexcept {
  __m128i over = _mm_setzero_si128();
  __m128i lanes[kWordChains - 1];
  for (auto& l : lanes) l = _mm_setzero_si128();
  for (std::size_t i = 0; i < s; i += 2) {
    const __m128i factor = _mm_set_epi32(0, static_cast<int>(factors.at[s - 2 - i]), 0,
                                         static_cast<int>(factors.at[s - 1 - i]));
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kWordChains; ++j) {
      const __m128i x = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * (j * s + i))),
                                     _mm_set1_epi8('0'));
      over = _mm_or_si128(over, _mm_subs_epu8(x, _mm_set1_epi8(9)));
      const __m128i eights = eights16(x);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&value[j][i]), eights);
      if (j < kWordChains - 1) {
        const __m128i spread = _mm_shuffle_epi32(eights, _MM_SHUFFLE(3, 1, 1, 0));
        lanes[j] = _mm_add_epi64(lanes[j], _mm_mul_epu32(spread, factor));
      }
    }
  }
  for (std::size_t j = 0; j < kWordChains - 1; ++j) {
    uint64_t lane[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lane), lanes[j]);
    sum[j] = lane[0] + lane[1];
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
}
#else
inline bool firstPass(const char* p, std::size_t s, const Factors& factors, Values& value,
                      uint64_t (&sum)[kWordChains - 1]) noexcept {
  bool digits = true;
  for (auto& x : sum) x = 0;
  for (std::size_t i = 0; i < s; i += 2) {
    const uint32_t high = factors.at[s - 1 - i], low = factors.at[s - 2 - i];
#pragma GCC unroll 4
    for (std::size_t j = 0; j < kWordChains; ++j) {
      digits &= read16Halves(p + 8 * (j * s + i), value[j][i], value[j][i + 1]);
      if (j < kWordChains - 1) sum[j] += uint64_t{value[j][i]} * high + uint64_t{value[j][i + 1]} * low;
    }
  }
  return digits;
}
#endif

// Divides runs of whole 16-character blocks from p on, before end, in
// chains, once the quotient has started: r is the running remainder, out
// where the quotient goes. On return p, out and r stand after the runs done,
// which may be none.
[[gnu::noinline]] void divideWordChains(uint32_t& r, const char*& p, char*& out, const char* end,
                                        uint32_t d) noexcept {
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
    if (static_cast<std::size_t>(end - p) >= kWordChainsFrom)
      divideWordChains(r, p, out, end, d);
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
