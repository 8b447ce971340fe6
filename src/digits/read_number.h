// The reader's methods, as templates over the two kinds of text (see
// text_kinds.h): the one-pass reading of the numbers hosts pass, inline in the
// exported functions, and the general method for every text, which tests
// also build alone as the reference the one-pass reading must agree with.
// The grammar and the value are described in number_reader.h.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "digits/digit_run.h"
#include "digits/text_kinds.h"
#include "common/text.h"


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

// Without a branch: 10-digit numbers fall on either side of the bound at
// random.
inline int32_t clampMagnitude(uint64_t magnitude, bool negative) noexcept {
  const uint64_t limit = negative ? kTwo31 : kTwo31 - 1;
  const auto v = static_cast<int64_t>(magnitude < limit ? magnitude : limit);
  return static_cast<int32_t>(negative ? -v : v);
}

// The first character at or after p that is not a digit, and the first that
// is not '0': in the text's aligned blocks (digit_run.h).
template <class Text>
inline const char* skipDigits(const char* p, Text text) noexcept {
  return p + runLength<DigitBytes>(p, text, SIZE_MAX);
}

template <class Text>
inline const char* skipZeros(const char* p, Text text) noexcept {
  return p + runLength<ZeroChars>(p, text, SIZE_MAX);
}

// The exponent after the mantissa that ends at p, 0 if there is none: E, e,
// D or d, an optional sign and at least one digit (without a digit the
// letter is not part of the number). Saturates at kExponentCap.
template <class Text>
inline int64_t readExponent(const char* p, Text text) noexcept {
  if (const char c = text.at(p); (c | 0x20) != 'e' && (c | 0x20) != 'd') return 0;
  const char* q = p + 1;
  bool negative = false;
  if (const char s = text.at(q); s == '+' || s == '-') {
    negative = s == '-';
    ++q;
  }
  int64_t exponent = 0;
  for (char d = text.at(q); isDigit(d); d = text.at(++q))
    if (exponent < kExponentCap) exponent = exponent * 10 + (d - '0');
  return negative ? -exponent : exponent;
}

// The general method's arithmetic, on a number already read: its digits m,
// of which the first z are zeros, and its exponent (saturated at
// kExponentCap). Out of line, in number_reader.cpp.
int32_t valueOf(const Mantissa& m, std::size_t z, int64_t exponent, bool negative) noexcept;

// The general method: exact for every text, by the thresholds above.
template <class Text>
inline int32_t readGeneral(const char* p, Text text) noexcept {
  while (isSpace(text.at(p))) ++p;
  bool negative = false;
  if (const char c = text.at(p); c == '+' || c == '-') {
    negative = c == '-';
    ++p;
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

  const int64_t exponent = readExponent(p, text);

  // Skip leading zeros: the value is 0.D[z...] x 10^point.
  std::size_t z = 0;
  while (z < m.size() && m.at(z) == '0') ++z;
  return valueOf(m, z, exponent, negative);
}

// m / 10^k for k = 1..6, each by a constant (a multiply, not a division).
inline uint64_t dropDigits(uint64_t m, std::size_t k) noexcept {
  switch (k) {
    case 1: return m / 10u;
    case 2: return m / 100u;
    case 3: return m / 1000u;
    case 4: return m / 10000u;
    case 5: return m / 100000u;
    default: return m / 1000000u;
  }
}

// The digit c stands for, or 10 or more for any other character.
inline unsigned digitOf(char c) noexcept { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// Gathers the digits from p into m, at most `room` of them (past that m
// would not be exact), then passes over the rest; c is the character at p
// and becomes the first that is not a digit. Returns how many digits there
// were.
template <class Text>
inline std::size_t gatherDigits(const char*& p, char& c, Text text, uint64_t& m, std::size_t room) noexcept {
  const char* const from = p;
  // 16 at once where they fit (m < 10^(19 - room) <= 10^3 before it).
  if (room >= 16) {
    const DigitRun run = digitRun(p, text);
    m = m * kPowersOfTen[run.count] + run.value;
    p += run.count;
    c = text.at(p);
    room -= run.count;
  }
  for (unsigned d; (d = digitOf(c)) < 10 && room != 0; c = text.at(++p), --room) m = 10 * m + d;
  if (room == 0 && isDigit(c)) {
    p = skipDigits(p, text);
    c = text.at(p);
  }
  return static_cast<std::size_t>(p - from);
}

// The most significant digits gathered exactly: M < 10^19 < 2^64.
constexpr std::size_t kGathered = 19;

// 10^k for the digits read after the first 9.
inline constexpr uint64_t kTenTo[kGathered - 9 + 1] = {1u,      10u,      100u,      1000u,      10000u,     100000u,
                                                      1000000u, 10000000u, 100000000u, 1000000000u, 10000000000u};

// The reader, in one pass over the text. Its significant digits (leading
// zeros left out) are gathered as they are read into an integer M, exact
// while there are at most 19 of them; the value is M 10^E with
// E = exponent - fraction digits, exactly:
// - E >= 0: the value is the integer M 10^E, which is then clamped;
// - -6 <= E < 0: the integer part is M / 10^-E and the fraction has at most
//   6 places, so it is at most 1 - 10^-6, below every rounding threshold
//   1 - 2^-j (j >= 23) that applies under 2^31: the result is the integer
//   part, clamped.
// Other numbers (more digits, E < -6) take the general method's arithmetic
// on what this pass has read, without reading the text again.
#if defined(__GNUC__)
#define BCX_OUT_OF_LINE __attribute__((noinline))
#else
#define BCX_OUT_OF_LINE
#endif

// The rest of the reading, after the integer digits: p and c as gatherDigits
// left them, m what it gathered of the significant digits from sigBegin,
// after the leading zeros from intBegin. Out of line, so that the integers
// alone that most texts are pay nothing for it.
template <class Text>
BCX_OUT_OF_LINE int32_t readAfterInteger(const char* p, char c, Text text, uint64_t m, const char* sigBegin,
                                         const char* intBegin, bool negative) noexcept {
  auto significant = static_cast<std::size_t>(p - sigBegin);
  auto zeros = static_cast<std::size_t>(sigBegin - intBegin);
  Mantissa digits{intBegin, static_cast<std::size_t>(p - intBegin), p, 0};
  if (c == '.') {
    c = text.at(++p);
    digits.fracBegin = p;
    if (significant == 0 && c == '0') {
      p = skipZeros(p, text);
      c = text.at(p);
      zeros += static_cast<std::size_t>(p - digits.fracBegin);
    }
    significant += gatherDigits(p, c, text, m, significant < kGathered ? kGathered - significant : 0);
    digits.fracLen = static_cast<std::size_t>(p - digits.fracBegin);
  }
  if (digits.size() == 0) return 0;  // a sign or point without a digit is no number
  const int64_t exponent = readExponent(p, text);
  if (significant <= kGathered) {
    if (m == 0) return 0;  // zero of either sign
    int64_t e = exponent - static_cast<int64_t>(digits.fracLen);
    if (e >= 0) {
      for (; e > 0 && m < kTwo31; --e) m *= 10;
      return clampMagnitude(m, negative);
    }
    if (e >= -6) return clampMagnitude(dropDigits(m, static_cast<std::size_t>(-e)), negative);
  }
  return valueOf(digits, zeros, exponent, negative);
}

// The integer digits taken one at a time before blocks: up to 9, the code
// texts and most numbers that hosts pass.
constexpr std::size_t kHeadDigits = 9;

// The first digits from p, at most 9 (below 10^9), at fixed offsets from p:
// a loop the compiler unrolls, so that each length of a code text leaves at
// a branch of its own. c is the character at p and becomes the one after
// them; returns how many there were.
template <class Text>
inline std::size_t gatherHead(const char* p, char& c, Text text, uint32_t& head) noexcept {
  std::size_t n = 0;
  for (unsigned d; n < kHeadDigits && (d = digitOf(c)) < 10; c = text.at(p + ++n)) head = 10 * head + d;
  return n;
}

// After some of the integer digits: m holds them, the significant ones
// from sigBegin (after the leading zeros from intBegin) up to p, where c
// is. The rest of the integer digits, one at a time, then the rest. Out of
// line, like what follows it, so that the integers of up to 9 digits alone
// keep a short path of their own; six arguments, so that the calls are
// jumps and no register is saved.
template <class Text>
BCX_OUT_OF_LINE int32_t readAfterDigits(const char* p, char c, Text text, uint64_t m, const char* sigBegin,
                                        const char* intBegin, bool negative) noexcept {
  if (isDigit(c)) {
    const auto significant = static_cast<std::size_t>(p - sigBegin);
    gatherDigits(p, c, text, m, significant < kGathered ? kGathered - significant : 0);
    // Integers alone: exact below 10^19, and beyond the range above.
    if (c == '\0')
      return static_cast<std::size_t>(p - sigBegin) > kGathered ? (negative ? kMin : kMax) : clampMagnitude(m, negative);
  }
  return readAfterInteger(p, c, text, m, sigBegin, intBegin, negative);
}

// More than 9 integer digits, whose significant ones begin at sigBegin
// (after the leading zeros from intBegin). The first 16 of them are read
// again at once (digit_run.h), so that every length up to 16 costs about
// the same, then the rest as before.
// Few values live at once, so that no register is saved: a caller that
// keeps its loop in one would pay a store and a reload on each call.
template <class Text>
BCX_OUT_OF_LINE int32_t readLongInteger(const char* sigBegin, Text text, const char* intBegin, bool negative) noexcept {
  const DigitRun run = digitRun(sigBegin, text);
  const char* const p = sigBegin + run.count;
  const char c = text.at(p);
  if (c == '\0') return clampMagnitude(run.value, negative);
  if (!isDigit(c)) return readAfterInteger(p, c, text, run.value, sigBegin, intBegin, negative);
  return readAfterDigits(p, c, text, run.value, sigBegin, intBegin, negative);
}

// After the head of n digits from p: the rest. Out of line, so that the
// integers of up to 9 digits alone keep a short path of their own. The
// count of leading zeros is not needed here (they run from intBegin to p);
// it stays among the arguments, whose order the entry's short path was
// measured with.
template <class Text>
BCX_OUT_OF_LINE int32_t readAfterHead(const char* p, char c, Text text, uint32_t head, std::size_t n,
                                      [[maybe_unused]] std::size_t zeros, const char* intBegin,
                                      bool negative) noexcept {
  if (n == kHeadDigits) return readLongInteger(p, text, intBegin, negative);
  // Fewer digits: the head ended at c, which is not one.
  return readAfterInteger(p + n, c, text, head, p, intBegin, negative);
}

// A text that starts with white space, a sign or zeros.
template <class Text>
BCX_OUT_OF_LINE int32_t readPrefixed(const char* p, char c, Text text) noexcept {
  while (isSpace(c)) c = text.at(++p);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = text.at(++p);
  }
  const char* const intBegin = p;
  if (c == '0') {
    p = skipZeros(p, text);
    c = text.at(p);
  }
  uint32_t head = 0;
  const std::size_t n = gatherHead(p, c, text, head);
  if (c == '\0') {
    const auto v = static_cast<int32_t>(head);
    return negative ? -v : v;
  }
  return readAfterHead(p, c, text, head, n, static_cast<std::size_t>(p - intBegin), intBegin, negative);
}

template <class Text>
inline int32_t readNumber(const char* p, Text text) noexcept {
  char c = text.at(p);
  if (digitOf(c) - 1u >= 9u) return readPrefixed(p, c, text);
  // A first digit 1..9, as most texts have; most then end after at most 9.
  uint32_t head = 0;
  const std::size_t n = gatherHead(p, c, text, head);
  if (c == '\0') return static_cast<int32_t>(head);
  return readAfterHead(p, c, text, head, n, 0, p, false);
}

#undef BCX_OUT_OF_LINE

}  // namespace bcx::digits::detail
