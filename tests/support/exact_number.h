// An exact reference for the library's number reader, shared by the property
// tests and the fuzzers: the text's value as a GMP rational, rounded to a
// double by the C library (correctly rounded, ties to even) with exact ties
// then moved toward zero, then clamped and truncated to 32 bits.
//
// Written plainly and independently of src/digits: a per-character scan of
// the grammar, strtod for the rounding and GMP for the tie test.
#pragma once

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace bcx::testing {

// Clamps to [-2147483648, 2147483647] and truncates toward zero; NaN gives
// -2147483648.
inline int32_t clampTruncate(double d) {
  if (d > 2147483647.0) return 2147483647;
  if (!(d >= -2147483648.0)) return -2147483647 - 1;  // below the range, or NaN
  return static_cast<int32_t>(std::trunc(d));
}

inline bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

// The number at the start of text by the reader's grammar, without its
// leading white space: [sign]digits[.digits][(e|E|d|D)[sign]digits], at least
// one mantissa digit, the exponent only when a digit follows its letter and
// sign. Empty when the text starts with no number.
inline std::string numberPrefix(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigitChar(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigitChar(text[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigitChar(text[j])) {
      while (j < text.size() && isDigitChar(text[j])) ++j;
      i = j;
    }
  }
  return std::string(text.substr(start, i - start));
}

// Exact value of a text in the form [sign]digits[.digits][(e|E|d|D)[sign]digits].
inline void exactValue(mpq_t out, const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::string digits;
  long scale = 0;
  bool afterPoint = false;
  for (; i < text.size() && (isDigitChar(text[i]) || text[i] == '.'); ++i) {
    if (text[i] == '.') {
      afterPoint = true;
    } else {
      digits += text[i];
      if (afterPoint) --scale;
    }
  }
  if (i < text.size()) scale += std::strtol(text.c_str() + i + 1, nullptr, 10);
  mpz_t num, pow;
  mpz_inits(num, pow, nullptr);
  mpz_set_str(num, digits.c_str(), 10);
  mpz_ui_pow_ui(pow, 10, static_cast<unsigned long>(std::labs(scale)));
  mpq_set_z(out, num);
  mpq_t p;
  mpq_init(p);
  mpq_set_z(p, pow);
  if (scale >= 0) mpq_mul(out, out, p);
  else mpq_div(out, out, p);
  if (negative) mpq_neg(out, out);
  mpq_clears(p, nullptr);
  mpz_clears(num, pow, nullptr);
}

// The reader's result for a text of the form numberPrefix gives (not empty).
inline int32_t exactReadNumber(const std::string& number) {
  std::string c = number;
  for (auto& ch : c)
    if (ch == 'd' || ch == 'D') ch = 'e';
  double d = std::strtod(c.c_str(), nullptr);  // correctly rounded, ties to even
  if (std::isfinite(d) && d != 0) {
    mpq_t q, dq, nq, mid;
    mpq_inits(q, dq, nq, mid, nullptr);
    exactValue(q, number);
    mpq_set_d(dq, d);
    const int side = mpq_cmp(q, dq);
    if (side != 0) {
      const double neighbour = std::nextafter(d, side > 0 ? INFINITY : -INFINITY);
      mpq_set_d(nq, neighbour);
      mpq_add(mid, dq, nq);
      mpq_div_2exp(mid, mid, 1);
      if (mpq_equal(mid, q) && std::fabs(neighbour) < std::fabs(d)) d = neighbour;  // tie: toward zero
    }
    mpq_clears(q, dq, nq, mid, nullptr);
  }
  return clampTruncate(d);
}

// The reader's result for any text: 0 when it starts with no number.
inline int32_t exactReadLong(std::string_view text) {
  const std::string number = numberPrefix(text);
  return number.empty() ? 0 : exactReadNumber(number);
}

}  // namespace bcx::testing
