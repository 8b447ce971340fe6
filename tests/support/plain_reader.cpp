#include "support/plain_reader.h"

#include "digits/number_grammar.h"
#include "digits/number_rounding.h"

namespace bcx::digits {

namespace {

using namespace detail;

// The plain reader: the grammar read character by character (runs of
// digits aside), then the rounding's arithmetic, exact for every text.
template <class Text>
int32_t readPlain(const char* p, Text text) noexcept {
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

}  // namespace

int32_t readLongPlain(std::string_view text) noexcept {
  return readPlain(text.data(), Bounded{text.data() + text.size()});
}

}  // namespace bcx::digits
