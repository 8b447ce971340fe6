// The messages for rejected items on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "items.h"

namespace bcx::tool {

// The bytes of an item that a message or a too-long record shows; a longer
// item is cut there and marked "...". Holding one byte more is enough to
// tell that an item was cut.
inline constexpr std::size_t kShownBytes = 64;

// The item as it appears in a message: quoted, with bytes that are not
// printable ASCII (and the quote and backslash) escaped as \xHH, and cut
// after kShownBytes; cut says it was cut before (a line too long to hold).
std::string quoted(std::string_view item, bool cut);

// The reason an item was rejected, without the item ("character 3 is not a digit").
std::string describeProblem(const Job& job, const Problem& why);

// The one-line message for standard error, without a newline:
// "bcx: FILE:LINE: 'ITEM': REASON".
std::string problemMessage(const Job& job, std::string_view item, const Problem& why, const Where& where);

}  // namespace bcx::tool
