// Classifying character codes given as decimal text.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::screen {

// Special codes: -4..-1, the controls 0..31, DEL and 128..255.
inline bool isSpecialCode(int32_t c) noexcept { return (c >= -4 && c <= 31) || (c >= 127 && c <= 255); }

// Text characters: printable ASCII less the digits, 32..47 and 58..126.
inline bool isTextCode(int32_t c) noexcept { return (c >= 32 && c <= 47) || (c >= 58 && c <= 126); }

// True if code is not empty and the number it begins with (read by the
// library's reader, which reads nothing past the view) is a code for which
// test holds. An empty code is no code; a code with no number reads as 0.
bool codeIs(std::string_view code, bool (*test)(int32_t)) noexcept;

// True if codeIs holds for any space-separated token of the NUL-terminated
// list. Only the space separates, and empty tokens are thereby passed over.
// Each token is read where it stands, bounded by its separator, so a token
// of any length is classified by its whole text.
bool anyTokenIs(const char* list, bool (*test)(int32_t)) noexcept;

}  // namespace bcx::screen
