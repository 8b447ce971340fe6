// A random size below n from a 64-bit engine, the same draw on 32- and 64-bit
// targets (the engine's result narrowed only after the remainder).
#pragma once

#include <cstddef>
#include <random>

namespace bcx::testing {

inline std::size_t randomBelow(std::mt19937_64& rng, std::size_t n) { return static_cast<std::size_t>(rng() % n); }

}  // namespace bcx::testing
