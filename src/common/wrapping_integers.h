// 32-bit arithmetic that wraps like the platform's unchecked integers, without
// the undefined behaviour of signed overflow in C++.
#pragma once

#include <cstdint>

namespace bcx {

inline int32_t wrapAdd(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrapMul(int32_t a, int32_t b) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace bcx
