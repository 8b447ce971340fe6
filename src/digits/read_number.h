// The reader's method, as a template over the two kinds of text (see
// text_end.h): number_reader.cpp makes the library's entries of it, and the
// tests make the general method alone, which those entries must agree with.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "digits/number_reader.h"
#include "digits/text_end.h"
#include "frame/text.h"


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

inline bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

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

// Saturation bound for the exponent: far beyond any decimal position that a
// text held in memory can shift, small enough that adding a digit count to
// it cannot overflow int64.
constexpr int64_t kExponentCap = int64_t{1} << 50;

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

inline int32_t clampMagnitude(uint64_t magnitude, bool negative) noexcept {
  if (magnitude >= kTwo31) return negative ? kMin : kMax;
  const auto v = static_cast<int32_t>(magnitude);
  return negative ? -v : v;
}

// The direct reading of a short number: at most 9 integer digits, at most 6
// fraction digits and an exponent of at most 3 digits. Its digits form an
// integer M < 10^15 and its value is M 10^E with E = exponent - fraction
// digits, exactly:
// - E >= 0: the value is the integer M 10^E, which is then clamped;
// - -6 <= E < 0: the integer part is M / 10^-E and the fraction has at most
//   6 places, so it is at most 1 - 10^-6, below every rounding threshold
//   1 - 2^-j (j >= 23) that applies under 2^31: the result is the integer
//   part, clamped.
// Returns false for E < -6, which the general method reads.
inline bool readDirect(const Mantissa& m, int64_t exponent, bool negative, int32_t& result) noexcept {
  uint64_t value = 0;
  for (std::size_t i = 0; i < m.intLen; ++i) value = 10 * value + static_cast<uint64_t>(m.intBegin[i] - '0');
  for (std::size_t i = 0; i < m.fracLen; ++i) value = 10 * value + static_cast<uint64_t>(m.fracBegin[i] - '0');
  int64_t e = exponent - static_cast<int64_t>(m.fracLen);
  if (value == 0) {
    result = 0;  // zero of either sign
    return true;
  }
  if (e >= 0) {
    for (; e > 0 && value < kTwo31; --e) value *= 10;
    result = clampMagnitude(value, negative);
    return true;
  }
  if (e < -6) return false;
  constexpr uint64_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  result = clampMagnitude(value / kPowers[-e], negative);
  return true;
}

// The first character at or after p that is not a digit, four a round.
template <class Text>
inline const char* skipDigits(const char* p, Text text) noexcept {
  for (;; p += 4) {
    if (!isDigit(text.at(p))) return p;
    if (!isDigit(text.at(p + 1))) return p + 1;
    if (!isDigit(text.at(p + 2))) return p + 2;
    if (!isDigit(text.at(p + 3))) return p + 3;
  }
}

// The reader; with kDirect, short numbers take readDirect, and with
// kCodeText, code texts are tried first.
template <bool kDirect, bool kCodeText, class Text>
inline int32_t readNumber(const char* p, Text text) noexcept {
  while (isSpace(text.at(p))) ++p;
  bool negative = false;
  if (const char c = text.at(p); c == '+' || c == '-') {
    negative = c == '-';
    ++p;
  }

  if constexpr (kCodeText) {
    if (uint32_t value; readCodeDigits(p, text, value)) {
      const auto v = static_cast<int32_t>(value);  // below 10^9
      return negative ? -v : v;
    }
  }

  Mantissa m{p, 0, p, 0};
  p = skipDigits(p, text);
  m.intLen = static_cast<std::size_t>(p - m.intBegin);
  if (text.at(p) == '.') {
    m.fracBegin = ++p;
    p = skipDigits(p, text);
    m.fracLen = static_cast<std::size_t>(p - m.fracBegin);
  }
  if (m.size() == 0) return 0;  // a sign or point without a digit is no number

  int64_t exponent = 0;
  std::size_t exponentDigits = 0;
  if (const char c = text.at(p); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    const char* q = p + 1;
    bool expNegative = false;
    if (const char s = text.at(q); s == '+' || s == '-') {
      expNegative = s == '-';
      ++q;
    }
    // Without a digit here the letter is not part of the number.
    for (char d = text.at(q); isDigit(d); d = text.at(++q)) {
      if (exponent < kExponentCap) exponent = exponent * 10 + (d - '0');
      ++exponentDigits;
    }
    if (expNegative) exponent = -exponent;
  }

  if constexpr (kDirect) {
    int32_t result;
    if (m.intLen <= 9 && m.fracLen <= 6 && exponentDigits <= 3 && readDirect(m, exponent, negative, result))
      return result;
  }

  // Skip leading zeros: the value is 0.D[z...] x 10^point.
  std::size_t z = 0;
  while (z < m.size() && m.at(z) == '0') ++z;
  if (z == m.size()) return 0;  // zero of either sign
  const int64_t point = static_cast<int64_t>(m.intLen) - static_cast<int64_t>(z) + exponent;

  // 11 integer digits or more: at least 10^10, beyond the range. Up to 10
  // digits fit in 64 bits and are compared with the bounds.
  if (point > 10) return negative ? kMin : kMax;

  uint64_t whole = 0;
  for (int64_t i = 0; i < point; ++i) whole = whole * 10 + static_cast<uint64_t>(m.at(z + static_cast<std::size_t>(i)) - '0');
  if (!negative && whole >= static_cast<uint64_t>(kMax)) return kMax;
  if (negative && whole >= uint64_t{2147483648u}) return kMin;

  // A fraction below 0.1 cannot reach a threshold above 0.99.
  bool roundsUp = false;
  if (point >= 0) {
    const uint64_t next = whole + 1;
    const int k = floorLog2(next);
    const int j = ((next & (next - 1)) == 0 ? 54 : 53) - k;
    roundsUp = fractionAboveThreshold(m, z + static_cast<std::size_t>(point), j);
  }
  const int64_t magnitude = static_cast<int64_t>(whole) + (roundsUp ? 1 : 0);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace bcx::digits::detail
