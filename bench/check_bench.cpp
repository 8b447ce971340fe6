// Each check-digit calculator on its typical data against its floor: a bare
// loop that only sums the digit values of the same characters, called the
// same way (through a function pointer, to a function the compiler does not
// inline), so the floor is what any calculator must at least do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bcxlib.h"

namespace {

using Calculator = int32_t(BCX_CALL*)(const char*) BCX_NOEXCEPT;

struct Case {
  const char* name;
  Calculator calculator;
  const char* data;
};

const Case kCases[] = {
    {"EAN-8", bcxGetEan8CheckDigit, "9638507"},
    {"EAN-13", bcxGetEan13CheckDigit, "400638133393"},
    {"UPC-A", bcxGetUpcACheckDigit, "03600029145"},
    {"SSCC", bcxGetSSCCCheckChar, "10614141123456789"},
    {"Std2of5", bcxGetStd2Of5CheckDigit, "1234567"},
    {"Postnet", bcxGetPostnetCheckDigit, "555551237"},
    {"Supp5", bcxGetSupp5CheckDigit, "24895"},
    {"Supp2", bcxGetSupp2CheckDigit, "34"},
};

[[gnu::noinline]] int32_t BCX_CALL digitFloor(const char* text) noexcept {
  int32_t sum = 0;
  for (; *text != '\0'; ++text) sum += *text - '0';
  return sum;
}

void calculator(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const std::string data = c.data;
  for (auto _ : state) {
    const char* p = data.c_str();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(c.calculator(p));
  }
  state.SetLabel(c.name);
}

// Through a function pointer, as the calculators are called.
void floorLoop(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const std::string data = c.data;
  Calculator floor = digitFloor;
  benchmark::DoNotOptimize(floor);
  for (auto _ : state) {
    const char* p = data.c_str();
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(floor(p));
  }
  state.SetLabel(c.name);
}

BENCHMARK(calculator)->Name("Check/lib")->DenseRange(0, 7);
BENCHMARK(floorLoop)->Name("Check/floor")->DenseRange(0, 7);

}  // namespace
