// Shared helpers of the benchmarks: deterministic inputs, and streams of
// them in random order that no branch predictor can learn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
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

// How many entries a stream benchmark draws per iteration: 2^20, far more
// than a branch predictor learns (this machine's memorises a repeated
// sequence of 8,192), while the texts they point into are few enough to
// stay in the L1 cache, so that the cache does not change the picture.
// BCX_BENCH_STREAM sets another length: bench/report doubles it to show
// that no figure moves.
inline std::size_t streamLength() {
  static const std::size_t n = [] {
    const char* set = std::getenv("BCX_BENCH_STREAM");
    return set != nullptr && std::atol(set) > 0 ? static_cast<std::size_t>(std::atol(set)) : std::size_t{1} << 20;
  }();
  return n;
}

// streamLength() indices below n, drawn at random (fixed seed).
inline std::vector<uint32_t> randomOrder(std::size_t n, unsigned seed = 20261225) {
  std::mt19937_64 rng(seed);
  std::vector<uint32_t> order(streamLength());
  for (auto& i : order) i = static_cast<uint32_t>(rng() % n);
  return order;
}

// The texts of a mix (at most 256), NUL-terminated, each in an allocation of
// its own as hosts hold them, at a place in its 16-byte block that differs
// from text to text (a host's texts start anywhere); and a stream of them in
// random order. The stream holds one byte per entry, an index into the
// table of the texts (pointer and length), so that even 2^21 entries stay
// in the caches and doubling the stream changes nothing but its length.
class TextStream {
 public:
  explicit TextStream(const std::vector<std::string>& mix, unsigned seed = 20261225) {
    for (std::size_t i = 0; i < mix.size(); ++i) {
      const std::size_t shift = (5 * i + 3) % 16;
      auto& block = blocks_.emplace_back(new char[mix[i].size() + 1 + 16 + shift]);
      char* text = block.get() + (16 - reinterpret_cast<std::uintptr_t>(block.get()) % 16) % 16 + shift;
      std::memcpy(text, mix[i].c_str(), mix[i].size() + 1);
      texts_.emplace_back(text, mix[i].size());
    }
    for (const uint32_t i : randomOrder(mix.size(), seed)) order_.push_back(static_cast<uint8_t>(i));
  }

  class Iterator {
   public:
    Iterator(const std::string_view* texts, const uint8_t* at) : texts_(texts), at_(at) {}
    std::string_view operator*() const { return texts_[*at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const std::string_view* texts_;
    const uint8_t* at_;
  };

  Iterator begin() const { return {texts_.data(), order_.data()}; }
  Iterator end() const { return {texts_.data(), order_.data() + order_.size()}; }
  std::size_t size() const { return order_.size(); }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::string_view> texts_;
  std::vector<uint8_t> order_;
};

}  // namespace bcx::bench
