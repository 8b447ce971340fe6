#include "screen/code_classes.h"

#include "digits/number_reader.h"

namespace bcx::screen {

bool codeIs(std::string_view code, bool (*test)(int32_t)) noexcept {
  return !code.empty() && test(digits::readLong(code));
}

bool anyTokenIs(std::string_view list, bool (*test)(int32_t)) noexcept {
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    // start <= end <= size here, so the token is built directly: substr's
    // range check would call into the C++ runtime in unoptimised builds.
    if (codeIs(std::string_view(list.data() + start, end - start), test)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace bcx::screen
