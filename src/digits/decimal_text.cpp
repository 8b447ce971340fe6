#include "digits/decimal_text.h"

#include <algorithm>

namespace bcx::digits {

void writeUnsigned(uint32_t number, char* out) noexcept {
  char* p = out;
  do {
    *p++ = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  *p = '\0';
  std::reverse(out, p);
}

}  // namespace bcx::digits
