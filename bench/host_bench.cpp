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
// bcxGetLongFromString and bcxGetEan13CheckDigit on a stream of 2^20
// pointers drawn at random from a mix of texts (bench_common.h), so that no
// branch predictor learns the order.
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

struct Library {
  decltype(&bcxDivStr) divStr;
  decltype(&bcxGetLongFromString) readLong;
  decltype(&bcxConvertNumberToString) writeNumber;
  decltype(&bcxGetEan13CheckDigit) ean13;
};

Library lib;

#if defined(_WIN32)
void* find(HMODULE m, const char* plain, const char* decorated) {
  return reinterpret_cast<void*>(GetProcAddress(m, sizeof(void*) == 4 ? decorated : plain));
}

bool load() {
  char self[MAX_PATH];
  std::string path(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  path.resize(path.find_last_of("\\/") + 1);
  path += "bcxlib.dll";
  HMODULE m = LoadLibraryA(path.c_str());
  if (m == nullptr) {
    std::printf("cannot load %s\n", path.c_str());
    return false;
  }
  lib.divStr = reinterpret_cast<decltype(lib.divStr)>(find(m, "bcxDivStr", "_bcxDivStr@16"));
  lib.readLong = reinterpret_cast<decltype(lib.readLong)>(find(m, "bcxGetLongFromString", "_bcxGetLongFromString@4"));
  lib.writeNumber =
      reinterpret_cast<decltype(lib.writeNumber)>(find(m, "bcxConvertNumberToString", "_bcxConvertNumberToString@8"));
  lib.ean13 = reinterpret_cast<decltype(lib.ean13)>(find(m, "bcxGetEan13CheckDigit", "_bcxGetEan13CheckDigit@4"));
  return true;
}
#else
bool load() {
  void* m = dlopen(BCX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (m == nullptr) {
    std::printf("cannot load %s\n", BCX_LIBRARY_FILE);
    return false;
  }
  lib.divStr = reinterpret_cast<decltype(lib.divStr)>(dlsym(m, "bcxDivStr"));
  lib.readLong = reinterpret_cast<decltype(lib.readLong)>(dlsym(m, "bcxGetLongFromString"));
  lib.writeNumber = reinterpret_cast<decltype(lib.writeNumber)>(dlsym(m, "bcxConvertNumberToString"));
  lib.ean13 = reinterpret_cast<decltype(lib.ean13)>(dlsym(m, "bcxGetEan13CheckDigit"));
  return true;
}
#endif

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

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A case: calls(n) makes n calls and gives how many it made.
struct Case {
  std::string name;
  std::function<void(long)> calls;
  long perRound = 1;  // calls that take about 20 ms
  double best = 1e300;
};

void keep(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// A stream of 2^20 pointers into the mix, in random order.
std::vector<const char*> pointerStream(const std::vector<std::string>& mix, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::vector<const char*> stream(std::size_t{1} << 20);
  for (auto& p : stream) p = mix[static_cast<std::size_t>(rng() % mix.size())].c_str();
  return stream;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 15;
  if (!load()) return 1;
  if (lib.divStr == nullptr || lib.readLong == nullptr || lib.writeNumber == nullptr || lib.ean13 == nullptr) {
    std::printf("the library lacks an export\n");
    return 1;
  }

  std::vector<Case> cases;
  struct Division {
    std::size_t length;
    const char* divisor;
    bool plainToo;
  };
  const Division divisions[] = {{128, "900", true},          {1024, "900", true},        {65536, "900", true},
                                {1048576, "900", true},      {1024, "429496729", false}, {1048576, "429496729", false}};
  // Kept alive for the cases' lambdas.
  static std::vector<std::string> dividends;
  static std::vector<std::vector<char>> quotients;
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

  // The short mix of code texts, and random EAN-13 data, each a stream.
  static const std::vector<std::string> shortTexts = {"13", "65", "255", "-4.9", "1e2"};
  static std::vector<std::string> ean13Texts;
  for (unsigned seed = 1; seed <= 64; ++seed) ean13Texts.push_back(bcx::bench::randomDigits(12, seed));
  static const std::vector<const char*> shortStream = pointerStream(shortTexts, 20261225);
  static const std::vector<const char*> ean13Stream = pointerStream(ean13Texts, 20261226);
  cases.push_back({"read/lib/short", [](long n) {
                     int32_t sum = 0;
                     for (long i = 0; i < n; ++i) sum += lib.readLong(shortStream[static_cast<std::size_t>(i) & (shortStream.size() - 1)]);
                     keep(&sum);
                   }});
  cases.push_back({"ean13/lib", [](long n) {
                     int32_t sum = 0;
                     for (long i = 0; i < n; ++i) sum += lib.ean13(ean13Stream[static_cast<std::size_t>(i) & (ean13Stream.size() - 1)]);
                     keep(&sum);
                   }});

  for (Case& c : cases) {
    // Stream cases go over whole streams; each case takes about 20 ms a round.
    const long unit = c.name.rfind("divstr/", 0) == 0 ? 1 : static_cast<long>(std::size_t{1} << 20);
    const double start = now();
    c.calls(unit);
    const double once = (now() - start) / static_cast<double>(unit);
    c.perRound = std::max(unit, static_cast<long>(20e-3 / std::max(once, 1e-9)) / unit * unit);
  }
  std::mt19937 rng(20261225);
  std::vector<std::size_t> order(cases.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int rep = 0; rep < repetitions; ++rep) {
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t i : order) {
      Case& c = cases[i];
      const double start = now();
      c.calls(c.perRound);
      c.best = std::min(c.best, (now() - start) * 1e9 / static_cast<double>(c.perRound));
    }
  }
  for (const Case& c : cases) std::printf("%s %.3f\n", c.name.c_str(), c.best);
  return 0;
}
