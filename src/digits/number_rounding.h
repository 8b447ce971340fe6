// The rounding: how the reader turns the number it has read (its digits,
// the place of its point, its exponent) into the 32-bit result exactly,
// without a big-number library or strtod, and the thresholds it compares
// fraction digits with.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "digits/decimal_blocks.h"

// How the reader stays exact without a big-number library or strtod.
//
// The result is trunc(clamp(round(x))), where x is the text's exact decimal
// value and round() gives the nearest double, ties toward zero. Let m be the
// integer part of |x|. Every integer up to 2^53 is a double and rounding is
// monotonic, so round(|x|) never falls below m, and it reaches the next
// integer n = m + 1 exactly when |x| lies above the midpoint between n and
// the double just below it; a tie goes to the lower neighbour (toward zero),
// so the test is strict. Below n the doubles are spaced 2^(k-52) for
// 2^k < n < 2^(k+1) and 2^(k-53) for n = 2^k, so the midpoint is n - 2^-j
// with j = 53 - k, or 54 - k when n is a power of two. The rounding therefore
// changes the truncated integer only if frac(|x|) > 1 - 2^-j, and
// 1 - 2^-j = (10^j - 5^j) / 10^j has exactly j decimal places: the test is a
// comparison of the text's fraction digits with a fixed digit string, exact
// for any number of digits, with no floating-point arithmetic at all (so no
// dependence on the FPU's precision or rounding mode either).
//
// Magnitudes of 10^10 and above clamp; so do all values at or beyond the
// 32-bit bounds, where rounding cannot pull them back inside.

namespace bcx::digits::detail {

constexpr int32_t kMax = 2147483647;
constexpr int32_t kMin = -2147483647 - 1;

// j ranges over 22..54: n = 1 gives j = 54; the smallest j occurs for
// 2^30 < n < 2^31 (k = 30, j = 23) and n = 2^31 (k = 31, j = 23), and we
// never need n above 2^31. 22 keeps a margin.
constexpr int kMinPlaces = 22;
constexpr int kMaxPlaces = 54;

// kThreshold[j] holds the j decimal places of 1 - 2^-j, as characters.
struct Thresholds {
  std::array<std::array<char, kMaxPlaces>, kMaxPlaces + 1> places{};
};

constexpr Thresholds makeThresholds() {
  Thresholds t{};
  for (int j = kMinPlaces; j <= kMaxPlaces; ++j) {
    // 5^j as j decimal digits, most significant first (5^j < 10^j).
    std::array<int, kMaxPlaces> five{};
    five[static_cast<std::size_t>(j - 1)] = 1;
    for (int step = 0; step < j; ++step) {
      int carry = 0;
      for (int d = j - 1; d >= 0; --d) {
        int v = five[static_cast<std::size_t>(d)] * 5 + carry;
        five[static_cast<std::size_t>(d)] = v % 10;
        carry = v / 10;
      }
    }
    // 10^j - 5^j: subtract from 10^j, whose leading 1 absorbs the last borrow.
    int borrow = 0;
    for (int d = j - 1; d >= 0; --d) {
      int v = -five[static_cast<std::size_t>(d)] - borrow;
      borrow = v < 0 ? 1 : 0;
      t.places[static_cast<std::size_t>(j)][static_cast<std::size_t>(d)] = static_cast<char>('0' + v + 10 * borrow);
    }
  }
  return t;
}

inline constexpr Thresholds kThresholds = makeThresholds();

// 1 - 2^-54 = 0.99999999999999994448884876874217297881841659545898437 5
static_assert(kThresholds.places[54][0] == '9' && kThresholds.places[54][16] == '4' &&
              kThresholds.places[54][53] == '5');
// 1 - 2^-22 = 0.9999997615814208984375
static_assert(kThresholds.places[22][6] == '7' && kThresholds.places[22][21] == '5');

// The mantissa's digits with the decimal point taken out: the integer digits
// [intBegin, intEnd) followed by the fraction digits [fracBegin, fracEnd).
// Indices past the end read as '0', as a decimal expansion does.
struct Mantissa {
  const char* intBegin;
  std::size_t intLen;
  const char* fracBegin;
  std::size_t fracLen;

  std::size_t size() const noexcept { return intLen + fracLen; }
  char at(std::size_t i) const noexcept {
    if (i < intLen) return intBegin[i];
    i -= intLen;
    return i < fracLen ? fracBegin[i] : '0';
  }
};

// Bit width of n minus one: k with 2^k <= n < 2^(k+1), for n >= 1.
inline int floorLog2(uint64_t n) noexcept { return static_cast<int>(std::bit_width(n)) - 1; }

// Does the digit sequence starting at index `from` (a fraction 0.ddd...) lie
// strictly above 1 - 2^-j?
inline bool fractionAboveThreshold(const Mantissa& m, std::size_t from, int j) noexcept {
  const auto& t = kThresholds.places[static_cast<std::size_t>(j)];
  for (int d = 0; d < j; ++d) {
    char c = m.at(from + static_cast<std::size_t>(d));
    char w = t[static_cast<std::size_t>(d)];
    if (c != w) return c > w;
  }
  // Equal in the first j places: above only if any later digit is not zero.
  for (std::size_t i = from + static_cast<std::size_t>(j); i < m.size(); ++i)
    if (m.at(i) != '0') return true;
  return false;
}

constexpr uint64_t kTwo31 = uint64_t{1} << 31;

// Without a branch: 10-digit numbers fall on either side of the bound at
// random.
inline int32_t clampMagnitude(uint64_t magnitude, bool negative) noexcept {
  const uint64_t limit = negative ? kTwo31 : kTwo31 - 1;
  const auto v = static_cast<int64_t>(magnitude < limit ? magnitude : limit);
  return static_cast<int32_t>(negative ? -v : v);
}

// The places j of the threshold 1 - 2^-j above which a fraction carries the
// integer part `whole` (below 2^31) up to the next integer, as above.
inline int thresholdPlaces(uint64_t whole) noexcept {
  const uint64_t next = whole + 1;
  return ((next & (next - 1)) == 0 ? 54 : 53) - floorLog2(next);
}

// The result from the number's first g significant digits, gathered exactly
// in m (g <= 19), of which the integer part holds `point` (0 <= point < g);
// `more` says that digits follow the gathered ones. The fraction is then
// (r + d) / P with P = 10^(g - point), r = m mod P and 0 <= d < 1 for the
// digits after (d = 0 without them), and it lies above 1 - 2^-j exactly
// when (P - r - d) 2^j < P: one integer comparison without them, and with
// them on either side of the band (P - r - 1, P - r] that d moves it in.
// Inside that band, where the digits after decide, nothing is known.
struct Rounded {
  bool known;
  int32_t value;
};

inline Rounded roundGathered(uint64_t m, std::size_t g, std::size_t point, bool more, bool negative) noexcept {
  const uint64_t p = kPowersOfTen[g - point];
  const uint64_t whole = m / p;
  if (!negative && whole >= static_cast<uint64_t>(kMax)) return {true, kMax};
  if (negative && whole >= kTwo31) return {true, kMin};
  const int j = thresholdPlaces(whole);
  // x 2^j < P, without overflow (j >= 22, so x 2^j < 2^64 is tested first).
  const auto belowP = [p, j](uint64_t x) { return x < (uint64_t{1} << (64 - j)) && (x << j) < p; };
  const uint64_t a = p - m % p;  // 1..P
  bool up = belowP(a);
  if (more && !up && belowP(a - 1)) return {false, 0};
  const auto magnitude = static_cast<int64_t>(whole) + (up ? 1 : 0);
  return {true, static_cast<int32_t>(negative ? -magnitude : magnitude)};
}

// The arithmetic on a number already read: its digits m, of which the first
// z are zeros, and its exponent (saturated at kExponentCap of
// number_grammar.h). Exact for every number, by the thresholds above. Out
// of line, in number_reader.cpp.
int32_t valueOf(const Mantissa& m, std::size_t z, int64_t exponent, bool negative) noexcept;

}  // namespace bcx::digits::detail
