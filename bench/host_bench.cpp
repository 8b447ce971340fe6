// The library as a host loads it, timed the same way on every platform:
// built for Linux it opens the shared library with dlopen, built for
// Windows it loads bcxlib.dll from beside itself (run under Wine), and
// either way it calls the exports through the pointers the loader gives.
// bench/windows-report runs the three builds in turn and sets each DLL's
// time per call beside the Linux library's. Google Benchmark has no build
// for the Windows targets here, so this program times the cases itself:
// every repetition times each case once, the cases in a new random order,
// and each figure is the least time of the repetitions.
//
// Cases: bcxDivStr on random dividends of 128 characters to 1 MiB (divisor
// 900, and 429496729 at the top of the exact range), against the plain
// one-character-per-step loop (bcx::digits::divideDecimalPlain, from the
// library's own objects) in the same wrapper as bench/division_bench.cpp's,
// the loaded library's divisor reading and remainder output around it; and
// bcxGetLongFromString and every check-digit calculator on a stream of 2^20
// texts drawn at random from a mix (bench_common.h's TextStream, as
// bench/report's benchmarks take them), so that no branch predictor learns
// the order.
//
//   bcx_host_bench [REPETITIONS]    prints one line per case: NAME NS-PER-CALL
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"
#include "common/text.h"
#include "digits/long_division.h"

namespace {

using Calculator = decltype(&bcxGetEan13CheckDigit);

// The check-digit calculators, each on random data of its typical length.
struct Check {
  const char* name;
  const char* exported;
  std::size_t length;
  Calculator calculator;
};

Check checks[] = {
    {"EAN-8", "bcxGetEan8CheckDigit", 7, nullptr},      {"EAN-13", "bcxGetEan13CheckDigit", 12, nullptr},
    {"UPC-A", "bcxGetUpcACheckDigit", 11, nullptr},     {"SSCC", "bcxGetSSCCCheckChar", 17, nullptr},
    {"Std2of5", "bcxGetStd2Of5CheckDigit", 7, nullptr}, {"Postnet", "bcxGetPostnetCheckDigit", 9, nullptr},
    {"Supp5", "bcxGetSupp5CheckDigit", 5, nullptr},     {"Supp2", "bcxGetSupp2CheckDigit", 2, nullptr}};

struct Library {
  decltype(&bcxDivStr) divStr;
  decltype(&bcxGetLongFromString) readLong;
  decltype(&bcxConvertNumberToString) writeNumber;
};

Library lib;

#if defined(_WIN32)
HMODULE module;

// An export by its name: on x86 under its stdcall decoration, _name@bytes.
void* find(const char* name, int argumentBytes) {
  const std::string decorated = "_" + std::string(name) + "@" + std::to_string(argumentBytes);
  return reinterpret_cast<void*>(GetProcAddress(module, sizeof(void*) == 4 ? decorated.c_str() : name));
}

bool load() {
  char self[MAX_PATH];
  std::string path(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  path.resize(path.find_last_of("\\/") + 1);
  path += "bcxlib.dll";
  module = LoadLibraryA(path.c_str());
  if (module == nullptr) std::printf("cannot load %s\n", path.c_str());
  return module != nullptr;
}
#else
void* module;

void* find(const char* name, int) { return dlsym(module, name); }

bool load() {
  module = dlopen(BCX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) std::printf("cannot load %s\n", BCX_LIBRARY_FILE);
  return module != nullptr;
}
#endif

// The exports the cases call; false if one is missing.
bool findExports() {
  lib.divStr = reinterpret_cast<decltype(lib.divStr)>(find("bcxDivStr", 16));
  lib.readLong = reinterpret_cast<decltype(lib.readLong)>(find("bcxGetLongFromString", 4));
  lib.writeNumber = reinterpret_cast<decltype(lib.writeNumber)>(find("bcxConvertNumberToString", 8));
  bool all = lib.divStr != nullptr && lib.readLong != nullptr && lib.writeNumber != nullptr;
  for (Check& c : checks) {
    c.calculator = reinterpret_cast<Calculator>(find(c.exported, 4));
    all = all && c.calculator != nullptr;
  }
  return all;
}

char* plainDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) {
  if (dividend == nullptr || divisor == nullptr || quotient == nullptr) return nullptr;
  const auto d = static_cast<uint32_t>(lib.readLong(divisor));
  if (d == 0 && *dividend != '\0') return nullptr;
  const uint32_t r = bcx::digits::divideDecimalPlain(bcx::view(dividend), d, quotient);
  if (remainder != nullptr) lib.writeNumber(r, remainder);
  return quotient;
}

char* libDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) {
  return lib.divStr(dividend, divisor, quotient, remainder);
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A case: run(n) makes n rounds of `calls` calls each.
struct Case {
  std::string name;
  std::function<void(long)> run;
  long calls = 1;
  long rounds = 1;  // rounds that take about 20 ms
  double best = 1e300;
};

void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// A case that calls f on each text of the stream in turn, the stream once a round.
template <class F>
Case streamCase(std::string name, const bcx::bench::TextStream& stream, F f) {
  return {std::move(name),
          [&stream, f](long n) {
            int32_t sum = 0;
            for (long i = 0; i < n; ++i)
              for (const std::string_view t : stream) {
                const char* p = t.data();
                keep(p);
                sum += f(p);
              }
            keep(&sum);
          },
          static_cast<long>(stream.size())};
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 15;
  if (!load()) return 1;
  if (!findExports()) {
    std::printf("the library lacks an export\n");
    return 1;
  }

  std::vector<Case> cases;
  struct Division {
    std::size_t length;
    const char* divisor;
    bool plainToo;
  };
  const Division divisions[] = {{128, "900", true},     {1024, "900", true},        {65536, "900", true},
                                {1048576, "900", true}, {1024, "429496729", false}, {1048576, "429496729", false}};
  // Reserved, so that the cases' references into them stay valid.
  std::vector<std::string> dividends;
  std::vector<std::vector<char>> quotients;
  dividends.reserve(std::size(divisions));
  quotients.reserve(2 * std::size(divisions));
  for (const Division& d : divisions) {
    const std::string& dividend = dividends.emplace_back(bcx::bench::randomDigits(d.length));
    for (int k = 0; k < (d.plainToo ? 2 : 1); ++k) {
      using Divide = char* (*)(const char*, const char*, char*, char*);
      const Divide divide = k == 0 ? libDivStr : plainDivStr;
      std::vector<char>& quotient = quotients.emplace_back(d.length + 2);
      const char* divisor = d.divisor;
      cases.push_back({std::string("divstr/") + (k == 0 ? "lib/" : "plain/") + std::to_string(d.length) + "/" + divisor,
                       [&dividend, &quotient, divide, divisor](long n) {
                         char remainder[11];
                         for (long i = 0; i < n; ++i) {
                           divide(dividend.c_str(), divisor, quotient.data(), remainder);
                           keep(quotient.data());
                         }
                       }});
    }
    // Both give the same quotient, or the comparison means nothing.
    std::vector<char> a(d.length + 2), b(d.length + 2);
    char ra[11], rb[11];
    libDivStr(dividend.c_str(), d.divisor, a.data(), ra);
    plainDivStr(dividend.c_str(), d.divisor, b.data(), rb);
    if (std::string(a.data()) != b.data() || std::string(ra) != rb) {
      std::printf("%zu digits by %s: the library and the plain loop disagree\n", d.length, d.divisor);
      return 1;
    }
  }

  // The short mix of code texts, and random digits for each calculator.
  const bcx::bench::TextStream shortTexts({"13", "65", "255", "-4.9", "1e2"});
  cases.push_back(streamCase("read/lib/short", shortTexts, [](const char* p) { return lib.readLong(p); }));
  std::vector<bcx::bench::TextStream> checkStreams;
  checkStreams.reserve(std::size(checks));
  for (const Check& c : checks) {
    std::vector<std::string> mix;
    for (unsigned seed = 1; seed <= 64; ++seed) mix.push_back(bcx::bench::randomDigits(c.length, seed));
    const Calculator calculator = c.calculator;
    cases.push_back(streamCase(std::string("check/") + c.name, checkStreams.emplace_back(mix),
                               [calculator](const char* p) { return calculator(p); }));
  }

  for (Case& c : cases) {
    const double start = now();
    c.run(1);
    const double once = now() - start;
    c.rounds = std::max(1L, static_cast<long>(20e-3 / std::max(once, 1e-9)));
  }
  std::mt19937 rng(20261225);
  std::vector<std::size_t> order(cases.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int rep = 0; rep < repetitions; ++rep) {
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i : order) {
      Case& c = cases[i];
      const double start = now();
      c.run(c.rounds);
      c.best = std::min(c.best, (now() - start) * 1e9 / static_cast<double>(c.rounds * c.calls));
    }
  }
  for (const Case& c : cases) std::printf("%s %.3f\n", c.name.c_str(), c.best);
  return 0;
}
