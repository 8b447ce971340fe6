// The Windows host suite: the case tables under every floating-point mode and
// stack alignment a host may call with, double results bit for bit, a
// decimal-comma locale, long division against the plain loop, threads,
// unloading and loading again, and the entry point.
#include <locale.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digits/long_division.h"
#include "host_tests.h"

namespace bcx::host {

// Every row, on x86 with the callee's stack at each of the four 4-byte
// alignments.
void testTables(Library& lib) {
  const uint32_t alignments = kX86 ? 4 : 1;
  for (uint32_t m = 0; m < alignments; ++m) {
    setProbeMisalign(m);
    const std::string context = "stack 16n-" + std::to_string(4 * m);
    runTables(lib.api, context.c_str());
    expectNoProbeFaults(context.c_str());
  }
  setProbeMisalign(0);
  std::printf("%zu rows at %u stack alignment(s)\n", tableRows(), alignments);
}

// The same results whatever precision and rounding the host has set on the
// x87 unit, and whatever rounding on SSE.
void testFloatingPointModes(Library& lib) {
  struct Mode {
    uint32_t value;
    const char* name;
  };
  constexpr Mode kX87[] = {
      {0x027F, "x87 53-bit nearest"}, {0x007F, "x87 24-bit nearest"}, {0x037F, "x87 64-bit nearest"},
      {0x067F, "x87 53-bit down"},    {0x0A7F, "x87 53-bit up"},      {0x0E7F, "x87 53-bit toward zero"},
      {0x047F, "x87 24-bit down"},    {0x087F, "x87 24-bit up"},      {0x0C7F, "x87 24-bit toward zero"},
  };
  constexpr Mode kSse[] = {{0x1F80, "SSE nearest"},
                           {0x3F80, "SSE down"},
                           {0x5F80, "SSE up"},
                           {0x7F80, "SSE toward zero"},
                           {0x9F80, "SSE nearest, denormals are zero, flush to zero"},
                           {0xDF80, "SSE up, denormals are zero, flush to zero"}};
  for (const Mode& x : kX87) {
    for (const Mode& s : kSse) {
      setProbeModes(x.value, s.value);
      const std::string context = std::string(x.name) + ", " + s.name;
      runTables(lib.api, context.c_str());
      expectNoProbeFaults(context.c_str());
    }
  }
  setProbeModes(kDefaultCw, kDefaultMxcsr);
  std::printf("%zu rows in each of %zu x87 and %zu SSE modes\n", tableRows(), std::size(kX87), std::size(kSse));
}

// bcxMIN3 and bcxMAX3 answer one of the arguments, which must come back with
// its very bits (sign of zero, NaN sign and payload, subnormals), as the
// extremes rows' texts spell out - on x86 through the x87 stack, on x64 in
// XMM0 - whatever flush-to-zero and denormals-are-zero the host has set.
void testDoubleResults(Library& lib) {
  for (uint32_t mxcsr : {kDefaultMxcsr, 0x9F80u}) {
    setProbeModes(kDefaultCw, mxcsr);
    runTables(lib.api, mxcsr == kDefaultMxcsr ? "double results" : "double results, FTZ and DAZ",
              bcx::cases::kExtremesCases);
  }
  setProbeModes(kDefaultCw, kDefaultMxcsr);
  expectNoProbeFaults("bcxMIN3/bcxMAX3");
}

// A host whose C runtime reads numbers with a decimal comma: the library
// still takes '.' as the decimal point and ',' as the end of a number.
void testDecimalCommaLocale(Library& lib) {
  const char* chosen = nullptr;
  for (const char* name : {"de-DE", "German_Germany.1252", "German", "fr-FR"}) {
    if (setlocale(LC_ALL, name) != nullptr && std::strcmp(localeconv()->decimal_point, ",") == 0) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) {
    fail("no decimal-comma locale could be set in the host");
    return;
  }
  struct Row {
    const char* text;
    int32_t want;
  };
  constexpr Row kRows[] = {{"2.9", 2}, {"-7.99e1", -79}, {"3,9", 3}, {"1,5e3", 1}, {".5e1", 5}, {"12.5D1", 125}};
  for (const Row& r : kRows) {
    const int32_t got = lib.api.bcxGetLongFromString(r.text);
    if (got != r.want) fail("bcxGetLongFromString(\"%s\") in %s gave %d, expected %d", r.text, chosen, got, r.want);
  }
  runTables(lib.api, chosen);
  expectNoProbeFaults(chosen);
  setlocale(LC_ALL, "C");
}

// Long dividends (from 128 characters the division takes its reciprocal and
// block paths, and on x64 with AVX2 its wide kernel; on x86 the word kernel
// takes runs of 256 characters or more, 2,048 at a time, in chains) against
// the plain loop, one character a step, built into this host: random digits
// with now and then a non-digit, divisors across the exact range, half of
// them in place.
void testLongDivision(Library& lib) {
  std::mt19937 rng(20261225);
  constexpr int kDividends = 3000;
  int wrong = 0;
  std::string dividend, want;
  std::vector<char> buffer;
  for (int i = 0; i < kDividends; ++i) {
    const std::size_t length = 128 + rng() % (i % 16 == 0 ? 6000 : 900);
    dividend.clear();
    const bool impure = rng() % 8 == 0;
    for (std::size_t k = 0; k < length; ++k) {
      char c = static_cast<char>('0' + rng() % 10);
      if (impure && rng() % 97 == 0) c = static_cast<char>(' ' + rng() % 95);
      dividend += c;
    }
    if (rng() % 4 == 0) dividend.replace(0, rng() % 40, rng() % 40, '0');  // leading zeros
    const uint32_t bits = 1 + rng() % 29;                                  // divisors of every size up to 2^29
    uint32_t divisor = static_cast<uint32_t>(rng() >> (32 - bits));
    if (divisor == 0) divisor = 1;
    if (divisor > bcx::digits::kExactDivisorMax) divisor = bcx::digits::kExactDivisorMax;
    const std::string divisorText = std::to_string(divisor);

    want.assign(dividend.size() + 2, '\0');
    const uint32_t r = bcx::digits::divideDecimalPlain(dividend, divisor, want.data());
    want.resize(std::strlen(want.c_str()));

    const bool inPlace = i % 2 == 1;
    buffer.assign(dividend.begin(), dividend.end());
    buffer.resize(dividend.size() + 2, '\0');
    std::vector<char> separate(dividend.size() + 2, '\x7F');
    char* quotient = inPlace ? buffer.data() : separate.data();
    char remainder[11];
    const char* got = lib.api.bcxDivStr(buffer.data(), divisorText.c_str(), quotient, remainder);
    if (got != quotient || want != quotient || std::to_string(r) != remainder) {
      if (++wrong <= 5)
        fail("bcxDivStr(%zu characters \"%.24s...\", %u%s) gave \"%.40s\" r %s, expected \"%.40s\" r %u",
             dividend.size(), dividend.c_str(), divisor, inPlace ? ", in place" : "", got ? got : "(null)", remainder,
             want.c_str(), r);
    }
  }
  if (wrong > 5) fail("%d of %d long divisions differ from the plain loop", wrong, kDividends);
  expectNoProbeFaults("long division");
  std::printf("%d long dividends against the plain loop\n", kDividends);
}

// Several threads at once give the single-threaded results.
namespace {
struct ThreadWork {
  const bcx::invoke::Api* api;
  HANDLE start;
  int passes;
  int wrong;
};

DWORD WINAPI tablesThread(void* p) {
  auto* w = static_cast<ThreadWork*>(p);
  WaitForSingleObject(w->start, INFINITE);
  for (int i = 0; i < w->passes; ++i) w->wrong += runTables(*w->api, "thread", bcx::cases::kAllCases, true);
  return 0;
}
}  // namespace

void testThreads(Library& lib) {
  constexpr int kThreads = 8;
  constexpr int kPasses = 25;
  HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::vector<ThreadWork> work(kThreads, ThreadWork{&lib.api, start, kPasses, 0});
  std::vector<HANDLE> threads;
  for (auto& w : work) {
    HANDLE t = CreateThread(nullptr, 0, tablesThread, &w, 0, nullptr);
    if (t == nullptr) {
      fail("CreateThread failed, error %lu", GetLastError());
      continue;
    }
    threads.push_back(t);
  }
  SetEvent(start);
  WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(start);
  for (std::size_t i = 0; i < work.size(); ++i)
    if (work[i].wrong != 0) fail("thread %zu: %d rows gave other results than alone", i, work[i].wrong);
  if (threads.size() != kThreads) fail("only %zu of %d threads ran", threads.size(), kThreads);
  expectNoProbeFaults("threads");
}

// Unloading and loading again gives the same results: nothing carries over.
void testReload(Library& lib) {
  runTables(lib.api, "first load");
  lib.unload();
  if (GetModuleHandleA(Library::path().c_str()) != nullptr) fail("bcxlib.dll still loaded after FreeLibrary");
  if (!lib.load()) return;
  runTables(lib.api, "second load");
  HMODULE again = LoadLibraryA(Library::path().c_str());
  if (again != lib.module) fail("a second LoadLibrary gave another module");
  if (again != nullptr) FreeLibrary(again);
  runTables(lib.api, "after a nested load and free");
  expectNoProbeFaults("reload");
}

// The entry point answers TRUE to every notification and changes nothing: the
// module's image is byte for byte the same afterwards, and so are the results.
void testEntryPoint(Library& lib) {
  const auto* base = reinterpret_cast<const unsigned char*>(lib.module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const DWORD entryRva = nt->OptionalHeader.AddressOfEntryPoint;
  if (entryRva == 0) {
    fail("the DLL has no entry point");
    return;
  }
  const std::vector<unsigned char> before(base, base + nt->OptionalHeader.SizeOfImage);

  const Entry entry = probedEntry(const_cast<unsigned char*>(base + entryRva));
  struct Notification {
    DWORD reason;
    const char* name;
  };
  constexpr Notification kNotifications[] = {{DLL_PROCESS_ATTACH, "process attach"},
                                             {DLL_THREAD_ATTACH, "thread attach"},
                                             {DLL_THREAD_DETACH, "thread detach"},
                                             {DLL_PROCESS_DETACH, "process detach"}};
  int reserved = 0;
  for (const auto& n : kNotifications) {
    for (LPVOID r : {static_cast<LPVOID>(nullptr), static_cast<LPVOID>(&reserved)}) {
      const BOOL answer = entry(lib.module, n.reason, r);
      if (answer != TRUE) fail("entry point answered %d to %s", static_cast<int>(answer), n.name);
    }
  }
  expectNoProbeFaults("entry point");

  // Threads that start and end call it too.
  testThreads(lib);
  runTables(lib.api, "after the notifications");
  expectNoProbeFaults("after the notifications");

  if (std::memcmp(before.data(), base, before.size()) != 0) {
    std::size_t at = 0;
    while (before[at] == base[at]) ++at;
    fail("the module's image changed at offset 0x%zx", at);
  }
}

// The version resource gives the header's version as file and product
// version, which installers compare, and names the file and architecture.
void testVersionResource(Library&) {
  const std::string path = Library::path();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) {
    fail("bcxlib.dll has no version resource (error %lu)", GetLastError());
    return;
  }
  std::vector<char> info(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data())) {
    fail("GetFileVersionInfo failed, error %lu", GetLastError());
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
    fail("the version resource has no fixed part");
    return;
  }
  const DWORD ms = (DWORD{BCX_VERSION_MAJOR} << 16) | BCX_VERSION_MINOR;
  const DWORD ls = DWORD{BCX_VERSION_PATCH} << 16;
  if (fixed->dwFileVersionMS != ms || fixed->dwFileVersionLS != ls)
    fail("file version %08lx.%08lx, the header says %08lx.%08lx", fixed->dwFileVersionMS, fixed->dwFileVersionLS, ms,
         ls);
  if (fixed->dwProductVersionMS != ms || fixed->dwProductVersionLS != ls)
    fail("product version %08lx.%08lx, the header says %08lx.%08lx", fixed->dwProductVersionMS,
         fixed->dwProductVersionLS, ms, ls);
  if (fixed->dwFileType != VFT_DLL) fail("file type %lu, not a DLL", fixed->dwFileType);

  const std::string version = std::to_string(BCX_VERSION_MAJOR) + "." + std::to_string(BCX_VERSION_MINOR) + "." +
                              std::to_string(BCX_VERSION_PATCH);
  struct Text {
    const char* key;
    std::string want;  // the value, or for the description a part it must hold
  };
  const Text texts[] = {{"FileVersion", version},
                        {"ProductVersion", version},
                        {"OriginalFilename", "bcxlib.dll"},
                        {"FileDescription", kX86 ? "bcxlib x86" : "bcxlib x64"}};
  for (const Text& t : texts) {
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + t.key;
    char* value = nullptr;
    UINT chars = 0;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &chars) || value == nullptr) {
      fail("the version resource has no %s", t.key);
      continue;
    }
    const std::string got(value);
    const bool ok = std::strcmp(t.key, "FileDescription") == 0 ? got.find(t.want) == 0 : got == t.want;
    if (!ok) fail("%s is \"%s\", expected \"%s\"", t.key, got.c_str(), t.want.c_str());
  }
}

}  // namespace bcx::host
