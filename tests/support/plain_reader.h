// The plain number reader, for every text: the library's grammar and
// rounding alone (digits/number_grammar.h, digits/number_rounding.h), built
// outside the library, the reference that the library's shortcuts and
// direct reading must agree with.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::digits {

int32_t readLongPlain(std::string_view text) noexcept;

}  // namespace bcx::digits
