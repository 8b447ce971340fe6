// Writing unsigned numbers as decimal text.
#pragma once

#include <cstdint>

namespace bcx::digits {

// Writes number in decimal, most significant digit first, no leading zeros,
// then a NUL: at most kUnsignedTextRoom characters (frame/buffer_sizes.h). Uses
// only out[0 .. digits] as storage, and writes each of them once.
void writeUnsigned(uint32_t number, char* out) noexcept;

}  // namespace bcx::digits
