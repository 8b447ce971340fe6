// Each check-digit calculator on its typical data against its floor: a bare
// weighted-sum loop over the same characters, called the same way (through
// a function pointer, to a function the compiler does not inline), so the
// floor is what a plain calculator does. Each iteration takes a stream of
// random texts of the calculator's length, in random order.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"

namespace {

using Calculator = int32_t(BCX_CALL*)(const char*) BCX_NOEXCEPT;

struct Case {
  const char* name;
  Calculator calculator;
  const char* data;  // typical data; the stream has texts of its length
};

const Case kCases[] = {
    {"EAN-8", bcxGetEan8CheckDigit, "9638507"},      {"EAN-13", bcxGetEan13CheckDigit, "400638133393"},
    {"UPC-A", bcxGetUpcACheckDigit, "03600029145"},  {"SSCC", bcxGetSSCCCheckChar, "10614141123456789"},
    {"Std2of5", bcxGetStd2Of5CheckDigit, "1234567"}, {"Postnet", bcxGetPostnetCheckDigit, "555551237"},
    {"Supp5", bcxGetSupp5CheckDigit, "24895"},       {"Supp2", bcxGetSupp2CheckDigit, "34"},
};

[[gnu::noinline]] int32_t BCX_CALL weightedFloor(const char* text) noexcept {
  int32_t sum = 0;
  int32_t weight = 3;
  for (; *text != '\0'; ++text) {
    sum += weight * (*text - '0');
    weight = 4 - weight;
  }
  return (10 - sum % 10) % 10;
}

// Random digit texts of the case's length, in random order.
bcx::bench::TextStream streamOf(const Case& c) {
  std::vector<std::string> mix;
  for (unsigned seed = 1; seed <= 64; ++seed) mix.push_back(bcx::bench::randomDigits(std::strlen(c.data), seed));
  return bcx::bench::TextStream(mix);
}

template <typename Call>
void run(benchmark::State& state, const Case& c, Call call) {
  const bcx::bench::TextStream texts = streamOf(c);
  for (auto _ : state) {
    for (const std::string_view t : texts) {
      const char* p = t.data();
      benchmark::DoNotOptimize(p);
      benchmark::DoNotOptimize(call(p));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
  state.SetLabel(c.name);
}

void calculator(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  run(state, c, c.calculator);
}

// Through a function pointer, as the calculators are called.
void floorLoop(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  Calculator floor = weightedFloor;
  benchmark::DoNotOptimize(floor);
  run(state, c, floor);
}

BENCHMARK(calculator)->Name("Check/lib")->DenseRange(0, 7);
BENCHMARK(floorLoop)->Name("Check/floor")->DenseRange(0, 7);

}  // namespace
