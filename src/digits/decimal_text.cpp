#include "digits/decimal_text.h"

#include <bit>
#include <cstring>

namespace bcx::digits {
namespace {

constexpr uint32_t kPowers[10] = {1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

// "00" to "99", so that each division by 100 places two digits at once.
struct Pairs {
  char text[200];
  constexpr Pairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr Pairs kPairs;

// The number of decimal digits of number: floor(log10 2 x bit width), 1233 /
// 2^12 standing for log10 2, is the count or one less.
inline unsigned decimalLength(uint32_t number) noexcept {
  const unsigned t = (static_cast<unsigned>(std::bit_width(number)) * 1233u) >> 12;
  return t + (number >= kPowers[t] ? 1u : 0u);
}

}  // namespace

// The digits still come least significant first, but straight into their
// final places, two at a time, once the length is known: no reversal pass.
// Up to three digits (a remainder by a small divisor, such as base-900
// codewords) skip the length count and the loop.
void writeUnsigned(uint32_t number, char* out) noexcept {
  if (number < 10) {
    out[0] = static_cast<char>('0' + number);
    out[1] = '\0';
    return;
  }
  if (number < 1000) {
    const bool three = number >= 100;
    const uint32_t high = number / 100;  // 0..9
    out[0] = static_cast<char>('0' + high);
    std::memcpy(out + (three ? 1 : 0), kPairs.text + 2 * (number - 100 * high), 2);
    out[three ? 3 : 2] = '\0';
    return;
  }
  const unsigned length = decimalLength(number);
  char* p = out + length;
  *p = '\0';
  while (number >= 100) {
    p -= 2;
    std::memcpy(p, kPairs.text + 2 * (number % 100), 2);
    number /= 100;
  }
  if (number >= 10) {
    std::memcpy(p - 2, kPairs.text + 2 * number, 2);
  } else {
    p[-1] = static_cast<char>('0' + number);
  }
}

}  // namespace bcx::digits
