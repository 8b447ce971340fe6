#include "screen/code_classes.h"

#include "common/text_scan.h"
#include "digits/number_reader.h"

namespace bcx::screen {

bool codeIs(std::string_view code, bool (*test)(int32_t)) noexcept {
  return !code.empty() && test(digits::readLong(code));
}

bool anyTokenIs(const char* list, bool (*test)(int32_t)) noexcept {
  for (const char* start = list;; ++start) {
    const char* end = scan::findByteOrEnd(start, ' ');
    if (codeIs(std::string_view(start, static_cast<std::size_t>(end - start)), test)) return true;
    if (*end == '\0') return false;
    start = end;
  }
}

}  // namespace bcx::screen
