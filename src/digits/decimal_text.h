// Writing unsigned numbers as decimal text.
#pragma once

#include <cstdint>

namespace bcx::digits {

// The most characters writeUnsigned puts in a buffer, the NUL included:
// 4294967295 has 10 digits.
constexpr int kUnsignedTextRoom = 11;

// Writes number in decimal, most significant digit first, no leading zeros,
// then a NUL. Uses only out[0 .. digits] as storage: the digits are produced
// least significant first and reversed in place.
void writeUnsigned(uint32_t number, char* out) noexcept;

}  // namespace bcx::digits
