// The 8-digit step of the long division on 32-bit words (word_division.cpp)
// and what its chains share: their sizes, the places' factors and the
// first pass's layout. The first pass itself is written per instruction set
// (word_chains_swar.h, x86/word_chains_sse2.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/word_division.h"

namespace bcx::digits::words {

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

// The chains (word_division.cpp): kWordChains segments of up to
// kMaxSegmentPlaces places (8-digit blocks) each.
constexpr std::size_t kWordChains = 4;
constexpr std::size_t kMaxSegmentPlaces = 64;  // a run of at most 2,048 characters
// Runs shorter than kWordChains segments of this many places take the single
// chain: the setup (the factors, a division each) would not pay.
constexpr std::size_t kMinSegmentPlaces = 8;
// The loops over the chains are unrolled whole (#pragma GCC unroll), so
// that each chain's remainder stays in a register at -O2 as at -O3.
static_assert(kWordChains == 4, "the chains' loops are unrolled by 4");
static_assert(kWordChainsFrom == 8 * kWordChains * kMinSegmentPlaces &&
              kWordChainedRun == 8 * kWordChains * kMaxSegmentPlaces);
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

}  // namespace bcx::digits::words
