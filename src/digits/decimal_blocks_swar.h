// The 16-character blocks of decimal_blocks.h in SWAR arithmetic, two
// 64-bit words of 8 characters, for targets without SSE2. Included by
// decimal_blocks.h after the 8- and 4-character words it builds on.
#pragma once

#include <cstdint>

namespace bcx::digits {

inline bool read16(const char* p, uint64_t& value) noexcept {
  const uint64_t a = loadLittle64(p);
  const uint64_t b = loadLittle64(p + 8);
  if (!eightDigits(a) || !eightDigits(b)) return false;
  value = parse8(a) * kTen8 + parse8(b);
  return true;
}

inline void write16(uint64_t q, char* out) noexcept {
  storeLittle64(format8(q / kTen8), out);
  storeLittle64(format8(q % kTen8), out + 8);
}

inline bool read16Halves(const char* p, uint32_t& hi, uint32_t& lo) noexcept {
  return read8Word(p, hi) && read8Word(p + 8, lo);
}

inline void write16Halves(uint32_t hi, uint32_t lo, char* out) noexcept {
  write8Word(hi, out);
  write8Word(lo, out + 8);
}

}  // namespace bcx::digits
