// The reader in one pass over the text, as templates over the two kinds of
// text (text_kinds.h), inline in the exported functions: texts of 2 or 3
// digits without a branch on which, the integers of up to 19 digits digit by
// digit at fixed offsets, fraction digits in runs of up to 16 at once, and
// what no shortcut takes on to the arithmetic of number_rounding.h with what
// this pass has read. Tests hold the plain reader (grammar and rounding
// alone) that every path must agree with. The grammar and the value are
// described in number_reader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/opaque.h"
#include "digits/number_grammar.h"
#include "digits/number_rounding.h"
#include "digits/text_kinds.h"

namespace bcx::digits::detail {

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

// Gathers the digits from p into m, at most `room` of them (past that m
// would not be exact), then passes over the rest; c is the character at p
// and becomes the first that is not a digit. Returns how many digits there
// were.
template <class Text>
inline std::size_t gatherDigits(const char*& p, char& c, Text text, uint64_t& m, std::size_t room) noexcept {
  const char* const from = p;
  // 16 at once where they fit (m < 10^(19 - room) <= 10^3 before it) and
  // the run is longer than a few.
  // Each character is read only once the one before it was a digit.
  if (room >= 16 && isDigit(c) && isDigit(text.at(p + 1)) && isDigit(text.at(p + 2)) && isDigit(text.at(p + 3))) {
    const DigitRun run = digitRun(p, text);
    m = m * kPowersOfTen[run.count] + run.value;
    p += run.count;
    c = text.at(p);
    room -= run.count;
  }
  // At fixed offsets from p: unrolled where the room is known, as after
  // the head.
  std::size_t n = 0;
  for (unsigned d; n < room && (d = digitOf(text.at(p + n))) < 10; ++n) m = 10 * m + d;
  p += n;
  c = text.at(p);
  if (n == room && isDigit(c)) {
    p = skipDigits(p, text);
    c = text.at(p);
  }
  return static_cast<std::size_t>(p - from);
}

// The most significant digits gathered exactly: M < 10^19 < 2^64.
constexpr std::size_t kGathered = 19;

// The reader, in one pass over the text. Its significant digits (leading
// zeros left out) are gathered as they are read into an integer M, exact
// while there are at most 19 of them; the value is M 10^E with
// E = exponent - fraction digits, exactly:
// - E >= 0: the value is the integer M 10^E, which is then clamped;
// - -6 <= E < 0: the integer part is M / 10^-E and the fraction has at most
//   6 places, so it is at most 1 - 10^-6, below every rounding threshold
//   1 - 2^-j (j >= 23) that applies under 2^31: the result is the integer
//   part, clamped.
// Other numbers (more digits, E < -6) take the rounding's arithmetic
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
  // The integer part's place among the significant digits, and what the
  // gathered ones tell of it (valueOf reads the digits again only where
  // those after the gathered decide).
  const std::size_t gathered = significant < kGathered ? significant : kGathered;
  const int64_t point = static_cast<int64_t>(digits.intLen) - static_cast<int64_t>(zeros) + exponent;
  if (point >= 0 && point < static_cast<int64_t>(gathered)) {
    const Rounded r = roundGathered(m, gathered, static_cast<std::size_t>(point), significant > kGathered, negative);
    if (r.known) return r.value;
  }
  return valueOf(digits, zeros, exponent, negative);
}

// The integer digits taken one at a time before blocks: up to 9, the code
// texts and most numbers that hosts pass.
constexpr std::size_t kHeadDigits = 9;

// The first digits from p, at most 9 (below 10^9), at fixed offsets from p:
// a loop the compiler unrolls, so that each length of a code text leaves at
// a branch of its own. c is the character at p + n, the n digits before it
// already in head, and becomes the one after them; returns how many there
// were.
template <class Text>
inline std::size_t gatherHead(const char* p, char& c, Text text, uint32_t& head, std::size_t n = 0) noexcept {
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
    // The head's 9 significant digits leave room for 10 more.
    gatherDigits(p, c, text, m, kGathered - kHeadDigits);
    // Integers alone: exact below 10^19, and beyond the range above.
    if (c == '\0')
      return static_cast<std::size_t>(p - sigBegin) > kGathered ? (negative ? kMin : kMax)
                                                                : clampMagnitude(m, negative);
  }
  return readAfterInteger(p, c, text, m, sigBegin, intBegin, negative);
}

// The fraction digits that the head's own endings take on (readAfterHead).
constexpr std::size_t kQuickFraction = 2;

// After the head of n digits from p: the rest. Out of line, so that the
// integers of up to 9 digits alone keep a short path of their own. The
// count of leading zeros is not needed here (they run from intBegin to p);
// it stays among the arguments, whose order the entry's short path was
// measured with.
template <class Text>
BCX_OUT_OF_LINE int32_t readAfterHead(const char* p, char c, Text text, uint32_t head, std::size_t n,
                                      [[maybe_unused]] std::size_t zeros, const char* intBegin,
                                      bool negative) noexcept {
  // All 9: the rest of the integer digits after them.
  if (n == kHeadDigits) return readAfterDigits(p + n, c, text, head, p, intBegin, negative);
  // Fewer digits: the head ended at c, which is not one.
  const char* const after = p + n;
  if (c == '.') {
    // Up to 2 fraction digits and the end, as in prices: the value is the
    // integer part (see readAfterInteger). A point needs a digit on one side.
    std::size_t f = 1;
    while (f <= kQuickFraction && isDigit(text.at(after + f))) ++f;
    if (text.at(after + f) == '\0' && (n != 0 || f > 1))
      return negative ? -static_cast<int32_t>(head) : static_cast<int32_t>(head);
  } else if (((c | 0x20) == 'e' || (c | 0x20) == 'd') && n != 0) {
    // One exponent digit and the end: head 10^d < 10^17, exact.
    const unsigned d = digitOf(text.at(after + 1));
    if (d < 10 && text.at(after + 2) == '\0') return clampMagnitude(uint64_t{head} * kPowersOfTen[d], negative);
  }
  return readAfterInteger(after, c, text, head, p, intBegin, negative);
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

// The integer part of a NUL-terminated text after its first digit (1..9):
// when the text is 2 or 3 digits alone, which of the two is answered without
// a branch on it, so that code texts of both lengths in any order cost no
// misprediction. The third character is read once the second was a digit;
// the fourth at a place chosen by arithmetic, the third again if that was
// the NUL, so that no byte past the NUL is read. Any other text goes on from
// what was read as the head of gatherHead.
inline int32_t readDigitFirst(const char* p, Terminated text) noexcept {
  const uint32_t first = digitOf(p[0]);
  const char c1 = p[1];
  if (!isDigit(c1)) return c1 == '\0' ? static_cast<int32_t>(first) : readAfterHead(p, c1, text, first, 1, 0, p, false);
  const char c2 = p[2];
  const char c3 = p[2 + opaque(std::size_t{c2 != '\0'})];
  const uint32_t two = 10 * first + digitOf(c1);
  const uint32_t three = 10 * two + digitOf(c2);
  // c3 is the NUL when the text ends after either (tested first, so that
  // longer texts pay for no more); the third character then says which.
  if (c3 == '\0') {
    const uint32_t third = opaque(static_cast<uint32_t>(isDigit(c2)));
    if (opaque(third | static_cast<uint32_t>(c2 == '\0')) != 0)
      return static_cast<int32_t>(two ^ ((two ^ three) & (0u - third)));
  }
  if (!isDigit(c2)) return readAfterHead(p, c2, text, two, 2, 0, p, false);
  // The fourth again at its own place: the chosen one would keep the longer
  // integers waiting on the third character.
  uint32_t head = three;
  char c = p[3];
  const std::size_t n = gatherHead(p, c, text, head, 3);
  if (c == '\0') return static_cast<int32_t>(head);
  return readAfterHead(p, c, text, head, n, 0, p, false);
}

template <class Text>
inline int32_t readNumber(const char* p, Text text) noexcept {
  char c = text.at(p);
  if (digitOf(c) - 1u >= 9u) return readPrefixed(p, c, text);
  // A first digit 1..9, as most texts have; most then end after at most 9.
  if constexpr (std::is_same_v<Text, Terminated>) {
    return readDigitFirst(p, text);
  } else {
    uint32_t head = 0;
    const std::size_t n = gatherHead(p, c, text, head);
    if (c == '\0') return static_cast<int32_t>(head);
    return readAfterHead(p, c, text, head, n, 0, p, false);
  }
}

#undef BCX_OUT_OF_LINE

}  // namespace bcx::digits::detail
