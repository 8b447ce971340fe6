// bcx's exit statuses: all ok, some code bad (verify) or a value outside
// (call), and an item rejected, a usage error or an I/O failure. A
// rejection outranks a bad code.
#pragma once

namespace bcx::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBad = 1;
inline constexpr int kExitTrouble = 2;

}  // namespace bcx::tool
