// Classifying character codes given as decimal text.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::screen {

// Special codes: -4..-1, the controls 0..31, DEL and 128..255.
inline bool isSpecialCode(int32_t c) noexcept { return (c >= -4 && c <= 31) || (c >= 127 && c <= 255); }

// Text characters: printable ASCII less the digits, 32..47 and 58..126.
inline bool isTextCode(int32_t c) noexcept { return (c >= 32 && c <= 47) || (c >= 58 && c <= 126); }

// True if any space-separated token of list reads (as a number, by the
// library's reader, bounded by the token) as a code for which test holds.
// Only the space separates; empty tokens are passed over. Each token is read
// where it stands, so a token of any length is classified by its whole text.
bool anyTokenIs(std::string_view list, bool (*test)(int32_t)) noexcept;

}  // namespace bcx::screen
