// bcxDivStr of a Windows DLL against the plain one-character-per-step loop,
// run under Wine (bench/windows-report): the ratio beside the Linux
// library's in docs/performance.md. Google Benchmark has no build for the
// Windows targets here, so this program times the two itself, the way
// bench/report's runs do: every repetition times each contestant once, in a
// random order, and each figure is the least time of the repetitions.
//
// The DLL is loaded from beside this program and called through
// GetProcAddress, as a host calls it; the plain loop
// (bcx::digits::divideDecimalPlain, from the library's own objects) sits in
// the same wrapper as bench/division_bench.cpp's: the DLL's divisor reading
// and remainder output around it.
//
//   bcx_dll_bench [REPETITIONS]    prints one line per dividend length:
//                                  LENGTH DLL-NS PLAIN-NS
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"
#include "digits/long_division.h"
#include "common/text.h"

namespace {

using DivStr = decltype(&bcxDivStr);
using ReadLong = decltype(&bcxGetLongFromString);
using WriteNumber = decltype(&bcxConvertNumberToString);

struct Dll {
  DivStr divStr;
  ReadLong readLong;
  WriteNumber writeNumber;
};

void* find(HMODULE m, const char* plain, const char* decorated) {
  return reinterpret_cast<void*>(GetProcAddress(m, sizeof(void*) == 4 ? decorated : plain));
}

Dll dll;

char* plainDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) {
  if (dividend == nullptr || divisor == nullptr || quotient == nullptr) return nullptr;
  const auto d = static_cast<uint32_t>(dll.readLong(divisor));
  if (d == 0 && *dividend != '\0') return nullptr;
  const uint32_t r = bcx::digits::divideDecimalPlain(bcx::view(dividend), d, quotient);
  if (remainder != nullptr) dll.writeNumber(r, remainder);
  return quotient;
}

double now() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Nanoseconds a call, over enough calls to take about 20 ms.
double timeCalls(char* (*divide)(const char*, const char*, char*, char*), const std::string& dividend,
                 std::vector<char>& quotient, long calls) {
  char remainder[11];
  const double start = now();
  for (long i = 0; i < calls; ++i) {
    divide(dividend.c_str(), "900", quotient.data(), remainder);
    asm volatile("" : : "r"(quotient.data()) : "memory");
  }
  return (now() - start) * 1e9 / static_cast<double>(calls);
}

char* dllDivStr(const char* dividend, const char* divisor, char* quotient, char* remainder) {
  return dll.divStr(dividend, divisor, quotient, remainder);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 15;
  char self[MAX_PATH];
  std::string path(self, GetModuleFileNameA(nullptr, self, MAX_PATH));
  path.resize(path.find_last_of("\\/") + 1);
  path += "bcxlib.dll";
  HMODULE m = LoadLibraryA(path.c_str());
  if (m == nullptr) {
    std::printf("cannot load %s\n", path.c_str());
    return 1;
  }
  dll.divStr = reinterpret_cast<DivStr>(find(m, "bcxDivStr", "_bcxDivStr@16"));
  dll.readLong = reinterpret_cast<ReadLong>(find(m, "bcxGetLongFromString", "_bcxGetLongFromString@4"));
  dll.writeNumber = reinterpret_cast<WriteNumber>(find(m, "bcxConvertNumberToString", "_bcxConvertNumberToString@8"));
  if (dll.divStr == nullptr || dll.readLong == nullptr || dll.writeNumber == nullptr) {
    std::printf("bcxlib.dll lacks an export\n");
    return 1;
  }

  using Divide = char* (*)(const char*, const char*, char*, char*);
  const Divide contestants[] = {dllDivStr, plainDivStr};
  std::mt19937 rng(20261225);
  for (std::size_t len : {128u, 1024u, 65536u, 1048576u}) {
    const std::string dividend = bcx::bench::randomDigits(len);
    std::vector<char> quotient(len + 2);
    // Both give the same quotient, or the comparison means nothing.
    std::vector<char> other(len + 2);
    char r1[11], r2[11];
    dllDivStr(dividend.c_str(), "900", quotient.data(), r1);
    plainDivStr(dividend.c_str(), "900", other.data(), r2);
    if (std::string(quotient.data()) != other.data() || std::string(r1) != r2) {
      std::printf("%zu digits: the DLL and the plain loop disagree\n", len);
      return 1;
    }
    long calls[2];
    for (int k = 0; k < 2; ++k) {
      const double once = timeCalls(contestants[k], dividend, quotient, 1);
      calls[k] = std::max(1L, static_cast<long>(20e6 / std::max(once, 1.0)));
    }
    double best[2] = {1e300, 1e300};
    for (int rep = 0; rep < repetitions; ++rep) {
      int order[2] = {0, 1};
      std::shuffle(order, order + 2, rng);
      for (int k : order) best[k] = std::min(best[k], timeCalls(contestants[k], dividend, quotient, calls[k]));
    }
    std::printf("%zu %.1f %.1f\n", len, best[0], best[1]);
  }
  return 0;
}
