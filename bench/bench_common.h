// Shared helpers of the benchmarks: deterministic inputs, and streams of
// them in random order, so that no branch predictor learns a fixed cycle.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bcx::bench {

// n random decimal digits, the first not 0, from a fixed seed.
inline std::string randomDigits(std::size_t n, unsigned seed = 20261222) {
  std::mt19937_64 rng(seed);
  std::string s(n, '0');
  for (auto& c : s) c = static_cast<char>('0' + rng() % 10);
  if (n > 0 && s[0] == '0') s[0] = '7';
  return s;
}

// How many texts one iteration of a stream benchmark takes: enough that a
// predictor cannot learn the order, few enough to stay in the L1 cache.
constexpr std::size_t kStreamLength = 8192;

// kStreamLength texts drawn in random order (fixed seed) from a mix, each
// in its own allocation as hosts hold them.
inline std::vector<std::string> randomStream(const std::vector<std::string>& mix, unsigned seed = 20261225) {
  std::mt19937_64 rng(seed);
  std::vector<std::string> stream;
  stream.reserve(kStreamLength);
  for (std::size_t i = 0; i < kStreamLength; ++i) stream.push_back(mix[static_cast<std::size_t>(rng() % mix.size())]);
  return stream;
}

}  // namespace bcx::bench
