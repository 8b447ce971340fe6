// The number reader's general method alone, for every text, built from the
// reader's own template outside the library: the reference that the
// library's shortcuts and direct reading must agree with.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::digits {

int32_t readLongPlain(std::string_view text) noexcept;

}  // namespace bcx::digits
