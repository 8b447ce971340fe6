// The Windows host suite's tests of the processor-fault guard around the
// fixed-length calculators (EAN-8, EAN-13, UPC-A): reserved, no-access and
// guard pages, text running into an unreadable page, wild addresses, and a
// page that another thread flips between readable and no-access while two
// threads call. Every such call answers -1 (or, on the flipping page, the
// right digit), the host goes on, and its registers, stack and last-error
// value are as before (the call probes check).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host_tests.h"

namespace bcx::host {
namespace {

using bcx::invoke::Api;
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

// Addresses no host can read: the first page, the top of the address space
// (on x64 the kernel's half, and one outside the canonical form, which raises
// a general-protection fault rather than a page fault).
struct WildAddress {
  uintptr_t address;
  const char* name;
};
#if defined(_WIN64)
constexpr WildAddress kWildAddresses[] = {{0x10, "address 0x10"},
                                          {0xFFFFFFF0, "address 0xFFFFFFF0"},
                                          {0xFFFF800000000000, "a kernel address"},
                                          {0x8000000000000000, "a non-canonical address"}};
#else
constexpr WildAddress kWildAddresses[] = {{0x10, "address 0x10"}, {0xFFFFFFF0, "address 0xFFFFFFF0"}};
#endif

}  // namespace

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
    for (const auto& a : kWildAddresses) expectAnswer(g, reinterpret_cast<const char*>(a.address), -1, a.name);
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

namespace {

// A page that another thread keeps turning readable and unreadable: every
// call answers either the right digit or -1, never anything else, and the
// process goes on. Calls run for at least a second and until each calculator
// has given both answers (or a generous bound is reached).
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
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG until = start + 20000;
  auto done = [&] {
    if (GetTickCount64() < start + 1000) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (c->faulted[i] == 0 || c->answered[i] == 0) return false;
    return true;
  };
  while (!done() && GetTickCount64() < until) {
    for (std::size_t i = 0; i < n; ++i) {
      const int32_t got = c->guarded[i].f(c->text);
      ++c->calls;
      if (got == -1) ++c->faulted[i];
      else if (got == c->guarded[i].answer) ++c->answered[i];
      else ++c->other[i];
    }
  }
  return 0;
}

}  // namespace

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

  std::printf("flipping page: %ld flips\n", flipper.flips.load());
  for (std::size_t k = 0; k < callers.size(); ++k) {
    const auto& c = callers[k];
    for (std::size_t i = 0; i < c.guarded.size(); ++i) {
      std::printf("flipping page, caller %zu, %s: %ld answers, %ld faults, %ld wrong\n", k, c.guarded[i].name,
                  c.answered[i], c.faulted[i], c.other[i]);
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

#if defined(_WIN64)
// Only processor faults are the guard's: any other exception raised inside a
// calculator passes on to the host's own handlers, and the call then goes on
// as if nothing had happened. A hardware breakpoint on the text raises one
// (a single-step exception, not a fault) when the calculator reads it; the
// host's top-level filter takes it, clears the breakpoint and continues.
namespace {
std::atomic<long> singleSteps{0};

LONG WINAPI takeSingleStep(EXCEPTION_POINTERS* e) {
  if (e->ExceptionRecord->ExceptionCode != EXCEPTION_SINGLE_STEP) return EXCEPTION_CONTINUE_SEARCH;
  singleSteps.fetch_add(1);
  e->ContextRecord->Dr0 = 0;
  e->ContextRecord->Dr7 = 0;
  return EXCEPTION_CONTINUE_EXECUTION;
}
}  // namespace

void testForeignException(Library& lib) {
  static char text[] = "4006381333931";
  const LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(takeSingleStep);
  for (const auto& g : guardedCalculators(lib.api)) {
    singleSteps.store(0);
    CONTEXT c{};
    c.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    if (!GetThreadContext(GetCurrentThread(), &c)) fail("GetThreadContext failed, error %lu", GetLastError());
    c.Dr0 = reinterpret_cast<DWORD64>(text + 3);
    c.Dr7 = 1 | (3u << 16);  // breakpoint 0, local, on reading or writing its byte
    if (!SetThreadContext(GetCurrentThread(), &c)) fail("SetThreadContext failed, error %lu", GetLastError());
    expectAnswer(g, text, g.answer, "text under a hardware breakpoint");
    if (singleSteps.load() != 1)
      fail("%s: the host's filter saw %ld single-step exceptions, expected 1", g.name, singleSteps.load());
  }
  SetUnhandledExceptionFilter(before);
  expectNoProbeFaults("foreign exception");
}
#endif

}  // namespace bcx::host
