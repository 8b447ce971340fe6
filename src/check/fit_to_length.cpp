#include "check/check_digits.h"

namespace bcx::check {

void fitToLength(std::string_view text, char* field, int n) noexcept {
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    field[i] = at < text.size() ? text[at] : '0';
  }
  field[n] = '\0';
}

}  // namespace bcx::check
