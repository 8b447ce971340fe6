// Words read from and written to character memory with the first character
// in the lowest byte, whatever the machine's byte order. The SWAR code works
// on such words; this is the only place that knows the machine's order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace bcx {

// v's bytes reversed on a big-endian machine, v itself on a little-endian one.
constexpr uint64_t littleEndian(uint64_t v) noexcept {
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
                "mixed-endian machines are not supported");
  if constexpr (std::endian::native == std::endian::little) {
    return v;
  } else {
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r |= ((v >> (8 * i)) & 0xFFu) << (8 * (7 - i));
    return r;
  }
}

// The 8 characters at p, p[0] in the lowest byte.
inline uint64_t loadLittle64(const char* p) noexcept {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return littleEndian(v);
}

// Stores v's 8 bytes at p, the lowest byte at p[0].
inline void storeLittle64(uint64_t v, char* p) noexcept {
  v = littleEndian(v);
  std::memcpy(p, &v, 8);
}

// The same for 4 characters in a 32-bit word.
constexpr uint32_t littleEndian32(uint32_t v) noexcept {
  return static_cast<uint32_t>(littleEndian(uint64_t{v}) >> (std::endian::native == std::endian::little ? 0 : 32));
}

inline uint32_t loadLittle32(const char* p) noexcept {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return littleEndian32(v);
}

inline void storeLittle32(uint32_t v, char* p) noexcept {
  v = littleEndian32(v);
  std::memcpy(p, &v, 4);
}

}  // namespace bcx
