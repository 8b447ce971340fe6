#include <array>
#include <cstdint>

#include "cset.h"
#include "bcx/gs1.h"

namespace bcx::gs1 {
namespace {

// Entry numbers by AI, for AIs of 2, 3 and 4 digits; -1 for none.
struct AiIndex {
  std::array<int16_t, 100> two;
  std::array<int16_t, 1000> three;
  std::array<int16_t, 10000> four;

  AiIndex() {
    two.fill(-1);
    three.fill(-1);
    four.fill(-1);
    const auto entries = aiEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      int first = 0, last = 0;
      for (char c : e.first) first = first * 10 + (c - '0');
      for (char c : e.last) last = last * 10 + (c - '0');
      for (int v = first; v <= last; ++v) slot(e.first.size())[static_cast<std::size_t>(v)] = static_cast<int16_t>(i);
    }
  }
  int16_t* slot(std::size_t digits) {
    return digits == 2 ? two.data() : digits == 3 ? three.data() : four.data();
  }
};

const AiIndex& aiIndex() {
  static const AiIndex index;
  return index;
}

}  // namespace

const AiEntry* findAi(std::string_view ai) {
  if (ai.size() < 2 || ai.size() > 4 || !allDigits(ai)) return nullptr;
  int v = 0;
  for (char c : ai) v = v * 10 + (c - '0');
  const AiIndex& x = aiIndex();
  const int16_t i = ai.size() == 2 ? x.two[static_cast<std::size_t>(v)]
                    : ai.size() == 3 ? x.three[static_cast<std::size_t>(v)]
                                     : x.four[static_cast<std::size_t>(v)];
  return i < 0 ? nullptr : &aiEntries()[static_cast<std::size_t>(i)];
}

}  // namespace bcx::gs1
