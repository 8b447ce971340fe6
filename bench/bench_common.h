// Shared helpers of the benchmarks: deterministic inputs.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace bcx::bench {

// n random decimal digits, the first not 0, from a fixed seed.
inline std::string randomDigits(std::size_t n, unsigned seed = 20261222) {
  std::mt19937_64 rng(seed);
  std::string s(n, '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  if (n > 0 && s[0] == '0') s[0] = '7';
  return s;
}

}  // namespace bcx::bench
