#include "digits/long_division.h"

#include <bit>
#include <cstring>

#include "digits/chained_division.h"
#include "digits/decimal_blocks.h"
#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)
#include <cpuid.h>
#endif
#if defined(BCX_DIVISION_AVX2) && defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "digits/reciprocal.h"
#include "frame/byte_order.h"
#include "frame/text.h"

// How the fast division gets the plain loop's results 16 characters at a time.
//
// Every step of the plain loop leaves the running remainder r below the
// divisor d (a step that reaches d replaces r by r mod d), whatever the
// characters were. While the characters are digits and d lies in the exact
// range, no step wraps, so a run of characters is ordinary long division: for
// a block of L digits with value B, the block's L quotient characters are the
// digits of floor((r 10^L + B) / d), below 10^L because r < d, leading zeros
// included, and the new running remainder is (r 10^L + B) mod d. The first
// quotient character the plain loop writes is the first non-zero digit of the
// whole quotient, so leading zeros are dropped until one block's quotient is
// not 0.
//
// Short dividends divide each block r 10^L + B by a near reciprocal of d (a
// product, its high half corrected by at most 1; NearReciprocal), set up by
// one 64-bit division: r 10^L + B < d 10^L fits 64 bits for L = 16 when d <=
// 1844 (1844 x 10^16 < 2^64), and for L = 8 whatever d is; larger divisors
// take 16 digits as two blocks of 8.
//
// Long dividends pay once for a reciprocal. With 10^16 = Q16 d + C16,
//
//   r 10^16 + B = r Q16 d + (r C16 + B),
//
// so the block quotient is r Q16 + floor(t / d) and the remainder t mod d,
// where t = r C16 + B < 2^29 2^29 + 10^16 < 2^59. Only t, the division of t by
// d and t - q d wait for the previous block. The division is a multiply and a
// shift: with s = floor(log2 d) and m = ceil(2^(63+s) / d) <= 2^63,
// floor(t m / 2^(63+s)) = floor(t / d) whenever t d <= 2^(63+s), since the
// error t (m - 2^(63+s)/d) / 2^(63+s) then stays below 1/d, too little to
// reach the next integer; t d < 2^59 2^(s+1) keeps well inside that. This is
// the round-up method that libdivide uses (Granlund and Montgomery, "Division
// by invariant integers using multiplication", PLDI 1994).
//
// Blocks of 16 characters are tested, read and written with SSE2 where the
// target has it (it is part of every x86-64), and with SWAR arithmetic on
// 64-bit words elsewhere; on x86-64 processors with AVX2, chosen at run time,
// long dividends go 32 characters a round. Runs of kChainedFrom characters
// or more, once the quotient has started, are divided in several independent
// chains (chained_division.cpp) on targets with a hardware multiply-high,
// whose multipliers one block step waiting on the last would leave idle. The characters after the last
// whole block form one more block: 8 to 15 of them are read with two
// overlapping 8-character loads, fewer one by one. A block holding any
// non-digit goes through the plain step, which keeps the same state. Writes go
// to positions at or before the characters already read, so the quotient may
// replace the dividend in place; nothing is read at or beyond dividend.size(),
// and nothing is written past the quotient's NUL.

namespace bcx::digits {
namespace {

// The state of the plain loop and its step, shared by both paths.
struct Division {
  uint32_t r = 0;
  std::size_t k = 0;
  bool started = false;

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

  uint32_t finish(char* quotient) noexcept {
    if (k == 0) quotient[k++] = '0';
    quotient[k] = '\0';
    return r;
  }
};

}  // namespace

uint32_t divideDecimalPlain(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  Division state;
  for (char c : dividend) state.step(c, divisor, quotient);
  return state.finish(quotient);
}

namespace {

static_assert(kTen16 == kTen8 * kTen8);

#if defined(BCX_DIVISION_AVX2)

// Divides 32-character runs of digits while they last, once the quotient
// has started: two blocks per round.
BCX_TARGET_AVX2 void divideWide(uint64_t& remainder, const char*& from, char*& to, const char* end,
                                const Reciprocal& reciprocal, uint64_t q16, uint64_t c16, uint32_t divisor) noexcept {
  // Locals, so that the quotient's stores cannot be taken to change them.
  const Reciprocal recip = reciprocal;
  uint64_t r = remainder;
  const char* p = from;
  char* out = to;
  uint64_t a, b;
  while (end - p >= 32 && read32(p, a, b)) {
    const uint64_t ta = r * c16 + a;
    const uint64_t qa = recip.divide(ta);
    const uint64_t first = r * q16 + qa;
    r = ta - qa * divisor;
    const uint64_t tb = r * c16 + b;
    const uint64_t qb = recip.divide(tb);
    write32(first, r * q16 + qb, out);
    r = tb - qb * divisor;
    out += 32;
    p += 32;
  }
  remainder = r;
  from = p;
  to = out;
}

#endif

// The number of decimal digits of 1 <= q < 10^16: floor(log10 q) is
// floor(log10 2 x bit width), 1233 / 2^12 standing for log10 2, or one less.
inline std::size_t decimalDigits(uint64_t q) noexcept {
  const auto t = (static_cast<std::size_t>(std::bit_width(q)) * 1233) >> 12;
  return t + (q >= kPowersOfTen[t] ? 1 : 0);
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

// Appends the n quotient characters of a block whose quotient is q < 10^n,
// or, before the first quotient character, q's digits without leading zeros.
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

// One block of n <= 16 digits with value b.
inline void divideBlock(Division& state, uint64_t b, std::size_t n, const NearReciprocal& divisor,
                        char* quotient) noexcept {
  put(state, blockQuotient(state.r, b, n, divisor), n, quotient);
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

// The characters after the last whole block: as one block if all are digits.
inline void divideTail(Division& state, const char* p, std::size_t n, const NearReciprocal& divisor,
                       char* quotient) noexcept {
  uint64_t value;
  if (n == 0) return;
  if (n >= 8 ? readTail(p + n, n, value) : readShort(p, n, value)) {
    divideBlock(state, value, n, divisor, quotient);
  } else {
    for (std::size_t i = 0; i < n; ++i) state.step(p[i], divisor.d, quotient);
  }
}

// Short dividends go by blocks aligned to their end: first the h = n mod 16
// characters of the head, then whole blocks of 16. A quotient is then a
// first part of c digits followed by whole blocks, and divided again (as the
// base-900 conversion does, in place) its head is those c digits: each load
// of the next division (8 or 16 bytes, or single ones) lies inside one store
// of this one, which the processor can hand over without waiting for the cache.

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

// A block of n digits with value b before the quotient has started: its
// quotient's digits without leading zeros, if it is not 0.
inline void startingBlock(Division& state, uint64_t b, std::size_t n, const NearReciprocal& divisor,
                          char* quotient) noexcept {
  const uint64_t q = blockQuotient(state.r, b, n, divisor);
  if (q == 0) return;
  const std::size_t c = decimalDigits(q);
  writeDigits(q, c, quotient);
  state.k = c;
  state.started = true;
}

// Out of line, so that the dispatch before it saves no registers.
[[gnu::noinline]] uint32_t divideShort(std::string_view dividend, uint32_t d, char* quotient) noexcept {
  const NearReciprocal divisor(d);
  Division state;
  const char* p = dividend.data();
  const char* const end = p + dividend.size();
  if (const std::size_t h = dividend.size() % 16; h != 0) {
    // A head of fewer than 8 characters goes step by step: its few steps
    // end sooner than a block's reading, dividing and writing would.
    uint64_t value;
    if (h >= 8 && readTail(p + h, h, value)) {
      startingBlock(state, value, h, divisor, quotient);
    } else {
      for (std::size_t i = 0; i < h; ++i) state.step(p[i], d, quotient);
    }
    p += h;
  }
  for (; p != end; p += 16) {
    uint64_t block;
    if (!read16(p, block)) {
      for (int i = 0; i < 16; ++i) state.step(p[i], d, quotient);
    } else if (state.started) {
      write16(blockQuotient(state.r, block, 16, divisor), quotient + state.k);
      state.k += 16;
    } else {
      startingBlock(state, block, 16, divisor, quotient);
    }
  }
  return state.finish(quotient);
}

uint32_t divideLong(std::string_view dividend, uint32_t divisor, char* quotient, bool wide) noexcept {
  const Reciprocal reciprocal(divisor);
  const uint64_t q16 = kTen16 / divisor;
  const uint64_t c16 = kTen16 % divisor;
  const BlockDivisor blocks{reciprocal, q16, c16, divisor};

  Division state;
  const char* p = dividend.data();
  const char* const end = p + dividend.size();
  while (end - p >= 16) {
    uint64_t block;
    if (!read16(p, block)) {
      for (int i = 0; i < 16; ++i) state.step(p[i], divisor, quotient);
      p += 16;
      continue;
    }
    if (!state.started) {
      const uint64_t r = state.r;
      const uint64_t t = r * c16 + block;
      const uint64_t q = reciprocal.divide(t);
      state.r = static_cast<uint32_t>(t - q * divisor);
      put(state, r * q16 + q, 16, quotient);
      p += 16;
      continue;
    }
    // Once the quotient has started, every block writes 16 characters: the
    // running remainder and the output position stay in registers.
    uint64_t r = state.r;
    char* out = quotient + state.k;
    if (kChainsPay && static_cast<std::size_t>(end - p) >= kChainedFrom) divideChained(r, p, out, end, blocks, wide);
#if defined(BCX_DIVISION_AVX2)
    if (wide) divideWide(r, p, out, end, reciprocal, q16, c16, divisor);
#endif
    while (end - p >= 16 && read16(p, block)) {
      const uint64_t t = r * c16 + block;
      const uint64_t q = reciprocal.divide(t);
      write16(r * q16 + q, out);
      r = t - q * divisor;
      out += 16;
      p += 16;
    }
    state.r = static_cast<uint32_t>(r);
    state.k = static_cast<std::size_t>(out - quotient);
  }
  divideTail(state, p, static_cast<std::size_t>(end - p), NearReciprocal(divisor), quotient);
  return state.finish(quotient);
}

// The whole fast path; wide allows the AVX2 kernel.
uint32_t divideFast(std::string_view dividend, uint32_t divisor, char* quotient, bool wide) noexcept {
  // Outside the exact range steps may wrap, and 0 is the caller's fault: the
  // plain loop (divideDecimalPlain) answers both, step by step.
  if (divisor == 0 || divisor > kExactDivisorMax) return divideDecimalPlain(dividend, divisor, quotient);
  if (dividend.size() >= kReciprocalFrom && divisor >= 2) return divideLong(dividend, divisor, quotient, wide);
  return divideShort(dividend, divisor, quotient);
}

#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)

// The processor has AVX2 (CPUID leaf 7) and the system saves the 256-bit
// registers across switches (OSXSAVE, and XCR0 holding the SSE and AVX
// state). Asks the processor each time and keeps nothing.
inline bool avx2Usable() noexcept {
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  unsigned lo, hi;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & 6u) != 6u) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
}

uint32_t divideDecimalWide(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, true);
}

#endif

}  // namespace

uint32_t divideDecimalBaseline(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, false);
}

#if defined(BCX_DIVISION_AVX2) && defined(__ELF__)

// The kernel is chosen once, by the loader, through an indirect function:
// the choice lives in the relocated call target, not in data of ours. The
// resolver runs before anything is set up, so it asks the processor alone.
extern "C" {
using DivideFunction = uint32_t(std::string_view, uint32_t, char*) noexcept;
__attribute__((visibility("hidden"), no_sanitize("address", "undefined"))) DivideFunction* bcxChooseDivide() noexcept {
  return avx2Usable() ? &divideDecimalWide : &divideDecimalBaseline;
}
}

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept
    __attribute__((ifunc("bcxChooseDivide")));

#elif defined(BCX_DIVISION_AVX2) && defined(_WIN32)

// No indirect functions in a DLL, and it runs no start-up code, so libgcc's
// processor table behind __builtin_cpu_supports would stay empty (and be
// writable data of the DLL's own). The system reports the feature, OS support
// for the wide registers included, without asking the processor (slow where
// a hypervisor intercepts it); only dividends long enough for the kernel ask.
uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  const bool wide =
      dividend.size() >= kReciprocalFrom && IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != 0;
  return divideFast(dividend, divisor, quotient, wide);
}

#else

uint32_t divideDecimal(std::string_view dividend, uint32_t divisor, char* quotient) noexcept {
  return divideFast(dividend, divisor, quotient, false);
}

#endif

}  // namespace bcx::digits
