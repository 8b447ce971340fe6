// The library as a 32-bit Windows host uses it: bcxlib.dll loaded with
// LoadLibrary, every function found by its decorated export name with
// GetProcAddress and called through a stdcall pointer of its exact type.
//
// Every call goes through a call probe (call_probes.S) that checks the
// calling convention and the library's promises around it: the stack pointer
// and the callee-saved registers are as before, the thread's last-error value
// and exception-handler chain are unchanged, the x87 stack holds just the
// result and the floating-point control words are as the call found them.
//
//   bcx_win32_host TEST     runs one test (the names are in kTests below)
//
// The case tables are those of the native suite (tests/cases/all.h), run
// through bcx::invoke::call. Prints one line per failure and exits 1 if any.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// <windows.h> defines IN and OUT as empty words; the case tables use OUT.
#undef IN
#undef OUT
#include "cases/all.h"

// The call probes.
struct ProbeSlot {
  void* target;
  uint32_t faults;   // bits, see kProbeFaults
  uint32_t results;  // values the call leaves on the x87 stack
};
extern "C" ProbeSlot bcxProbeSlots[];
extern "C" void* const bcxProbeThunks[];
extern "C" uint32_t bcxProbeCw;
extern "C" uint32_t bcxProbeMxcsr;
extern "C" uint32_t bcxProbeMisalign;

namespace {

using bcx::invoke::Api;

constexpr const char* kNames[] = {
#define BCX_EXPORT(name, bytes) #name,
#include "frame/exports.inc"
#undef BCX_EXPORT
};
// Values each function leaves on the x87 stack: one for a double result.
template <class R, class... A>
constexpr uint32_t x87Results(R(BCX_CALL*)(A...) BCX_NOEXCEPT) {
  return std::is_floating_point_v<R> ? 1u : 0u;
}
constexpr uint32_t kX87Results[] = {
#define BCX_EXPORT(name, bytes) x87Results(static_cast<decltype(&::name)>(nullptr)),
#include "frame/exports.inc"
#undef BCX_EXPORT
};
constexpr std::size_t kExports = std::size(kNames);
constexpr std::size_t kEntrySlot = kExports;  // the probe of the DLL's entry point

// The probes' fault bits, lowest first.
constexpr const char* kProbeFaults[] = {
    "stack pointer not restored",
    "EBX, ESI or EDI changed",
    "last-error value changed",
    "exception-handler chain changed",
    "x87 stack not as the result type leaves it",
    "x87 control word changed",
    "SSE control (MXCSR) changed",
};

constexpr uint32_t kDefaultCw = 0x027F;     // 53-bit precision, round to nearest, all masked
constexpr uint32_t kDefaultMxcsr = 0x1F80;  // round to nearest, all masked

std::atomic<int> failures{0};

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::putchar('\n');
  std::fflush(stdout);
  failures.fetch_add(1);
}

std::size_t slotOf(std::string_view name) {
  for (std::size_t i = 0; i < kExports; ++i)
    if (name == kNames[i]) return i;
  return kExports;
}

// What the probes have seen since the last look, as text ("" if nothing);
// clears them.
std::string takeProbeFaults() {
  std::string out;
  for (std::size_t i = 0; i <= kEntrySlot; ++i) {
    const uint32_t bits = std::atomic_ref<uint32_t>(bcxProbeSlots[i].faults).exchange(0);
    for (std::size_t b = 0; b < std::size(kProbeFaults); ++b) {
      if ((bits & (1u << b)) == 0) continue;
      out += out.empty() ? "" : "; ";
      out += i == kEntrySlot ? "entry point" : kNames[i];
      out += ": ";
      out += kProbeFaults[b];
    }
  }
  return out;
}

void expectNoProbeFaults(const char* when) {
  const std::string seen = takeProbeFaults();
  if (!seen.empty()) fail("%s: %s", when, seen.c_str());
}

// bcxlib.dll, loaded as a host loads it, with every function reached through
// its probe.
struct Library {
  HMODULE module = nullptr;
  Api api;

  bool load() {
    module = LoadLibraryA("bcxlib.dll");
    if (module == nullptr) {
      fail("LoadLibrary(\"bcxlib.dll\") failed, error %lu", GetLastError());
      return false;
    }
    return bcx::invoke::resolveApi(api, [this](const char* name, int bytes) -> void* {
      const std::string decorated = "_" + std::string(name) + "@" + std::to_string(bytes);
      const FARPROC f = GetProcAddress(module, decorated.c_str());
      if (f == nullptr) {
        fail("GetProcAddress(\"%s\") found nothing", decorated.c_str());
        return nullptr;
      }
      if (GetProcAddress(module, name) != nullptr) fail("%s is also exported undecorated", name);
      const std::size_t i = slotOf(name);
      bcxProbeSlots[i].target = reinterpret_cast<void*>(f);
      bcxProbeSlots[i].results = kX87Results[i];
      return bcxProbeThunks[i];
    });
  }

  void unload() {
    if (module != nullptr && !FreeLibrary(module)) fail("FreeLibrary failed, error %lu", GetLastError());
    module = nullptr;
    for (std::size_t i = 0; i < kExports; ++i) bcxProbeSlots[i].target = nullptr;
  }
};

// Runs the rows (every row of the case tables unless given); returns the
// number of rows that went wrong, reporting each unless quiet (threads report
// their totals).
int runTables(const Api& api, const char* context, std::span<const bcx::cases::Case> rows = bcx::cases::kAllCases,
              bool quiet = false) {
  bcx::invoke::Placement place;
  int wrong = 0;
  for (const auto& c : rows) {
    const auto got = bcx::invoke::call(api, c.fn, c.args, place);
    place.reset();
    if (got && *got == c.expect) continue;
    ++wrong;
    if (quiet) continue;
    if (!got)
      fail("%s:%d: %s [%s]: unknown function or unreadable argument", c.file, c.line, c.fn, context);
    else
      fail("%s:%d: %s [%s] gave \"%s\", expected \"%s\"", c.file, c.line, c.fn, context, got->c_str(), c.expect);
  }
  return wrong;
}

// ---- the tests ---------------------------------------------------------------

// Every row, with the callee's stack at each of the four 4-byte alignments.
void testTables(Library& lib) {
  for (uint32_t m = 0; m < 4; ++m) {
    bcxProbeMisalign = m;
    const std::string context = "stack 16n-" + std::to_string(4 * m);
    runTables(lib.api, context.c_str());
    expectNoProbeFaults(context.c_str());
  }
  bcxProbeMisalign = 0;
  std::printf("%zu rows at each of 4 stack alignments\n", std::size(bcx::cases::kAllCases));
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
  constexpr Mode kSse[] = {
      {0x1F80, "SSE nearest"}, {0x3F80, "SSE down"}, {0x5F80, "SSE up"}, {0x7F80, "SSE toward zero"}};
  for (const Mode& x : kX87) {
    for (const Mode& s : kSse) {
      bcxProbeCw = x.value;
      bcxProbeMxcsr = s.value;
      const std::string context = std::string(x.name) + ", " + s.name;
      runTables(lib.api, context.c_str());
      expectNoProbeFaults(context.c_str());
    }
  }
  bcxProbeCw = kDefaultCw;
  bcxProbeMxcsr = kDefaultMxcsr;
  std::printf("%zu rows in each of %zu x87 and %zu SSE modes\n", std::size(bcx::cases::kAllCases), std::size(kX87),
              std::size(kSse));
}

// bcxMIN3 and bcxMAX3 answer on the x87 stack; the answer is one of the
// arguments and must come back with its very bits (sign of zero, NaN sign and
// payload), which the extremes rows' texts spell out.
void testX87Results(Library& lib) {
  runTables(lib.api, "x87 results", bcx::cases::kExtremesCases);
  expectNoProbeFaults("bcxMIN3/bcxMAX3");
}

// Several threads at once give the single-threaded results.
struct ThreadWork {
  const Api* api;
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
  if (GetModuleHandleA("bcxlib.dll") != nullptr) fail("bcxlib.dll still loaded after FreeLibrary");
  if (!lib.load()) return;
  runTables(lib.api, "second load");
  HMODULE again = LoadLibraryA("bcxlib.dll");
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
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const DWORD entryRva = nt->OptionalHeader.AddressOfEntryPoint;
  if (entryRva == 0) {
    fail("the DLL has no entry point");
    return;
  }
  const std::vector<unsigned char> before(base, base + nt->OptionalHeader.SizeOfImage);

  bcxProbeSlots[kEntrySlot].target = const_cast<unsigned char*>(base + entryRva);
  bcxProbeSlots[kEntrySlot].results = 0;
  using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
  const auto entry = reinterpret_cast<Entry>(bcxProbeThunks[kEntrySlot]);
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

// ---- the fault guard of the fixed-length calculators -----------------------

using Calculator = int32_t(BCX_CALL*)(const char*) BCX_NOEXCEPT;

// The data the fault tests use, and each calculator's answer for it: the
// EAN-8 digit of 4006381, the EAN-13 digit of 400638133393 and the UPC-A
// digit of 40063813339.
constexpr char kData[] = "4006381333931";

struct Guarded {
  const char* name;
  Calculator f;
  int32_t answer;  // for kData
};

std::vector<Guarded> guardedCalculators(const Api& api) {
  return {{"bcxGetEan8CheckDigit", api.bcxGetEan8CheckDigit, 2},
          {"bcxGetEan13CheckDigit", api.bcxGetEan13CheckDigit, 1},
          {"bcxGetUpcACheckDigit", api.bcxGetUpcACheckDigit, 0}};
}

std::size_t pageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

void setProtection(char* page, DWORD protect) {
  DWORD old = 0;
  if (!VirtualProtect(page, pageSize(), protect, &old)) fail("VirtualProtect failed, error %lu", GetLastError());
}

// A reserved region of whole pages; a test commits and protects each page as
// it needs.
struct Pages {
  const std::size_t page = pageSize();
  char* base = nullptr;

  explicit Pages(std::size_t count) {
    base = static_cast<char*>(VirtualAlloc(nullptr, count * page, MEM_RESERVE, PAGE_NOACCESS));
    if (base == nullptr) fail("VirtualAlloc(MEM_RESERVE) failed, error %lu", GetLastError());
  }
  ~Pages() {
    if (base != nullptr) VirtualFree(base, 0, MEM_RELEASE);
  }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  char* commit(std::size_t i, DWORD protect) {
    char* p = base + i * page;
    if (VirtualAlloc(p, page, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
      fail("VirtualAlloc(MEM_COMMIT) failed, error %lu", GetLastError());
      return nullptr;
    }
    setProtection(p, protect);
    return p;
  }
};

void expectAnswer(const Guarded& g, const char* text, int32_t want, const char* what) {
  const int32_t got = g.f(text);
  if (got != want) fail("%s(%s) gave %d, expected %d", g.name, what, static_cast<int>(got), static_cast<int>(want));
}

void testFaults(Library& lib) {
  const auto guarded = guardedCalculators(lib.api);
  for (const auto& g : guarded) expectAnswer(g, kData, g.answer, "readable data");

  Pages pages(6);
  if (pages.base == nullptr) return;
  const std::size_t page = pages.page;

  // Page 0 stays reserved; page 1 is committed without access; page 2 holds
  // the data flush against page 3, which cannot be read; page 4 is a guard
  // page holding the data.
  pages.commit(1, PAGE_NOACCESS);
  char* flush = pages.commit(2, PAGE_READWRITE);
  pages.commit(3, PAGE_NOACCESS);
  char* guardPage = pages.commit(4, PAGE_READWRITE);
  if (flush == nullptr || guardPage == nullptr) return;
  const std::size_t digits = std::strlen(kData);
  std::memcpy(flush + page - digits, kData, digits);  // no NUL before page 3
  std::memcpy(guardPage, kData, sizeof kData);

  for (const auto& g : guarded) {
    expectAnswer(g, pages.base, -1, "reserved page");
    expectAnswer(g, pages.base + 123, -1, "inside a reserved page");
    expectAnswer(g, pages.base + page, -1, "PAGE_NOACCESS page");
    expectAnswer(g, flush + page - digits, -1, "text running into a PAGE_NOACCESS page");
    expectAnswer(g, flush + page - 1, -1, "last readable byte before a PAGE_NOACCESS page");
    expectAnswer(g, reinterpret_cast<const char*>(uintptr_t{0x10}), -1, "address 0x10");
    expectAnswer(g, reinterpret_cast<const char*>(uintptr_t{0xFFFFFFF0}), -1, "address 0xFFFFFFF0");
    // The first touch of a guard page raises an exception and clears the
    // guard; the next call reads the page.
    setProtection(guardPage, PAGE_READONLY | PAGE_GUARD);
    expectAnswer(g, guardPage, -1, "guard page, first touch");
    expectAnswer(g, guardPage, g.answer, "former guard page");
    expectAnswer(g, kData, g.answer, "readable data after faults");
  }
  expectNoProbeFaults("fault guard");
  runTables(lib.api, "after faults");
  expectNoProbeFaults("after faults");
}

// A page that another thread keeps turning readable and unreadable: every
// call answers either the right digit or -1, never anything else, and the
// process goes on. Calls run until each calculator has given both answers (or
// a generous bound is reached).
struct Flipper {
  char* page;
  std::atomic<bool> stop{false};
  std::atomic<long> flips{0};
};

DWORD WINAPI flipThread(void* p) {
  auto* f = static_cast<Flipper*>(p);
  while (!f->stop.load()) {
    setProtection(f->page, PAGE_NOACCESS);
    setProtection(f->page, PAGE_READONLY);
    f->flips.fetch_add(1);
  }
  return 0;
}

struct FlipCaller {
  std::vector<Guarded> guarded;
  const char* text;
  long calls = 0;
  std::vector<long> faulted, answered, other;
};

DWORD WINAPI flipCallerThread(void* p) {
  auto* c = static_cast<FlipCaller*>(p);
  const std::size_t n = c->guarded.size();
  c->faulted.assign(n, 0);
  c->answered.assign(n, 0);
  c->other.assign(n, 0);
  const ULONGLONG until = GetTickCount64() + 20000;
  auto done = [&] {
    for (std::size_t i = 0; i < n; ++i)
      if (c->faulted[i] == 0 || c->answered[i] == 0) return false;
    return true;
  };
  while (!done() && GetTickCount64() < until) {
    for (std::size_t i = 0; i < n; ++i) {
      const int32_t got = c->guarded[i].f(c->text);
      ++c->calls;
      if (got == -1)
        ++c->faulted[i];
      else if (got == c->guarded[i].answer)
        ++c->answered[i];
      else
        ++c->other[i];
    }
  }
  return 0;
}

void testFlippingPage(Library& lib) {
  Pages pages(1);
  char* page = pages.commit(0, PAGE_READWRITE);
  if (page == nullptr) return;
  std::memcpy(page, kData, sizeof kData);
  setProtection(page, PAGE_READONLY);

  Flipper flipper{page};
  constexpr int kCallers = 2;
  std::vector<FlipCaller> callers(kCallers);
  for (auto& c : callers) {
    c.guarded = guardedCalculators(lib.api);
    c.text = page;
  }
  HANDLE flip = CreateThread(nullptr, 0, flipThread, &flipper, 0, nullptr);
  std::vector<HANDLE> threads;
  for (auto& c : callers) threads.push_back(CreateThread(nullptr, 0, flipCallerThread, &c, 0, nullptr));
  WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
  flipper.stop.store(true);
  WaitForSingleObject(flip, INFINITE);
  CloseHandle(flip);
  for (HANDLE t : threads) CloseHandle(t);

  for (std::size_t k = 0; k < callers.size(); ++k) {
    const auto& c = callers[k];
    for (std::size_t i = 0; i < c.guarded.size(); ++i) {
      std::printf("flipping page, caller %zu, %s: %ld answers, %ld faults\n", k, c.guarded[i].name,
                  c.answered[i], c.faulted[i]);
      if (c.other[i] != 0) fail("%s gave %ld wrong answers on a flipping page", c.guarded[i].name, c.other[i]);
      if (c.faulted[i] == 0 || c.answered[i] == 0)
        fail("%s on a flipping page: %ld answers and %ld faults in %ld calls (%ld flips); wanted both",
             c.guarded[i].name, c.answered[i], c.faulted[i], c.calls, flipper.flips.load());
    }
  }
  for (const auto& g : guardedCalculators(lib.api)) expectAnswer(g, page, g.answer, "the page, readable again");
  expectNoProbeFaults("flipping page");
  runTables(lib.api, "after the flipping page");
  expectNoProbeFaults("after the flipping page");
}

struct Test {
  const char* name;
  void (*run)(Library&);
};

constexpr Test kTests[] = {
    {"tables", testTables},
    {"fp-modes", testFloatingPointModes},
    {"x87-results", testX87Results},
    {"threads", testThreads},
    {"reload", testReload},
    {"entry", testEntryPoint},
    {"faults", testFaults},
    {"flipping-page", testFlippingPage},
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc != 2) {
    std::printf("usage: %s TEST\ntests:", argv[0]);
    for (const auto& t : kTests) std::printf(" %s", t.name);
    std::printf("\n");
    return 2;
  }
  const Test* test = nullptr;
  for (const auto& t : kTests)
    if (std::strcmp(argv[1], t.name) == 0) test = &t;
  if (test == nullptr) {
    std::printf("no test named %s\n", argv[1]);
    return 2;
  }
  Library lib;
  if (lib.load()) {
    expectNoProbeFaults("load");
    test->run(lib);
    lib.unload();
  }
  std::printf("%s: %s\n", test->name, failures.load() == 0 ? "passed" : "FAILED");
  return failures.load() == 0 ? 0 : 1;
}
