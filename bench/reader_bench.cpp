// bcxGetLongFromString against strtod and std::from_chars on the texts that
// hosts pass: short code texts and long decimal texts, a stream of them
// drawn in random order from each group's mix (bench_common.h); times are
// per text.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"

namespace {

struct Group {
  const char* name;
  std::vector<std::string> texts;
};

std::vector<std::string> integersOf(std::size_t digits) {
  std::vector<std::string> mix;
  for (unsigned seed = 1; seed <= 16; ++seed) mix.push_back(bcx::bench::randomDigits(digits, seed));
  return mix;
}

// 1000 characters: 999 leading zeros then a digit, against 1000 digits with
// no leading zero (which clamp).
std::vector<std::string> leadingZeros() {
  std::vector<std::string> mix;
  for (char last = '1'; last <= '9'; ++last) mix.push_back(std::string(999, '0') + last);
  return mix;
}
std::vector<std::string> longDigits() {
  std::vector<std::string> mix;
  for (unsigned seed = 1; seed <= 9; ++seed) mix.push_back(bcx::bench::randomDigits(1000, seed));
  return mix;
}

// Short code texts both readers accept, the integers among them, all of
// them (strtod and this library skip leading white space, from_chars does
// not), long decimal texts of 20 to 40 digits with exponents; integers of
// 8 to 16 digits; and long runs of leading zeros against other digits.
const Group kGroups[] = {
    {"short-int", {"13", "65", "255"}},
    {"short", {"13", "65", "255", "-4.9", "1e2"}},
    {"short-space", {"13", "65", "255", " 7", "-4.9", "1e2"}},
    {"long",
     {"12345678901234567890123", "3.1415926535897932384626433832795028841", "1234567890123456789012345e-20",
      "0.000000000000000000000012345678901234e25", "98765432109876543210.123456789e-12",
      "2147483646.99999999999999999999999"}},
    {"int-8", integersOf(8)},
    {"int-10", integersOf(10)},
    {"int-12", integersOf(12)},
    {"int-16", integersOf(16)},
    {"zeros-1000", leadingZeros()},
    {"digits-1000", longDigits()},
};

template <typename Read>
void readAll(benchmark::State& state, Read read) {
  const Group& group = kGroups[state.range(0)];
  const bcx::bench::TextStream texts(group.texts);
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(read(t));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
  state.SetLabel(group.name);
}

void lib(benchmark::State& state) {
  readAll(state, [](std::string_view t) { return bcxGetLongFromString(t.data()); });
}

void strtodRead(benchmark::State& state) {
  readAll(state, [](std::string_view t) { return std::strtod(t.data(), nullptr); });
}

// from_chars is given the length, which this library measures itself.
void fromCharsDouble(benchmark::State& state) {
  readAll(state, [](std::string_view t) {
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
  });
}

void fromCharsInt(benchmark::State& state) {
  readAll(state, [](std::string_view t) {
    int v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
  });
}

BENCHMARK(lib)->Name("Read/lib")->DenseRange(0, 9);
BENCHMARK(strtodRead)->Name("Read/strtod")->DenseRange(0, 3);
BENCHMARK(fromCharsDouble)->Name("Read/from_chars_double")->Arg(0)->Arg(1)->Arg(3);
BENCHMARK(fromCharsInt)->Name("Read/from_chars_int")->Arg(0);

}  // namespace
