#include <array>
#include <cstdint>

#include "bcx/gs1.h"
#include "cset.h"

namespace bcx::gs1 {
namespace {

// Entry numbers by AI, for AIs of 2, 3 and 4 digits; -1 for none.
unsigned numberOf(std::string_view digits) {
  unsigned v = 0;
  for (char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
  return v;
}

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
      for (unsigned v = numberOf(e.first); v <= numberOf(e.last); ++v)
        slot(e.first.size())[v] = static_cast<int16_t>(i);
    }
  }
  int16_t* slot(std::size_t digits) { return digits == 2 ? two.data() : digits == 3 ? three.data() : four.data(); }
};

// Made when the program starts, from the constant table.
const AiIndex kIndex;

}  // namespace

const AiEntry* findAi(unsigned code, std::size_t digits) {
  const int16_t i = digits == 2   ? kIndex.two[code % 100]
                    : digits == 3 ? kIndex.three[code % 1000]
                                  : kIndex.four[code % 10000];
  return i < 0 ? nullptr : &aiEntries()[static_cast<std::size_t>(i)];
}

std::size_t aiCount() {
  std::size_t n = 0;
  for (const auto& e : aiEntries()) n += numberOf(e.last) - numberOf(e.first) + 1;
  return n;
}

const AiEntry* findAi(std::string_view ai) {
  if (ai.size() < 2 || ai.size() > 4 || !allDigits(ai)) return nullptr;
  unsigned v = 0;
  for (char c : ai) v = v * 10 + static_cast<unsigned>(c - '0');
  return findAi(v, ai.size());
}

}  // namespace bcx::gs1
