// Reducing a text to the characters of one class.
#pragma once

#include <string_view>

namespace bcx::screen {

// Copies the characters of text for which keep() holds into out, in order,
// and ends them with a NUL; nothing after that NUL is written. The place
// written never lies ahead of the place read, so out may be text's storage.
template <class Keep>
void filterInto(std::string_view text, char* out, Keep keep) noexcept {
  char* w = out;
  for (char c : text)
    if (keep(c)) *w++ = c;
  *w = '\0';
}

}  // namespace bcx::screen
