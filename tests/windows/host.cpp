// The library as a Windows host uses it: bcxlib.dll loaded with LoadLibrary
// by its full path, every function found by its export name with
// GetProcAddress and called through a pointer of its exact type.
//
// Every call goes through a call probe that checks the calling convention
// and the library's promises around it: the stack pointer and the
// callee-saved registers (on x64 XMM6-XMM15 too) are as before, the thread's
// last-error value is unchanged (and on x86 its exception-handler chain), the
// x87 stack holds just the result and the floating-point control words are
// as the call found them.
//
//   bcx_windows_host TEST     runs one test (the names are in kTests below)
//
// Prints one line per failure and exits 1 if any.
#include "host.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "host_tests.h"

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

namespace bcx::host {
namespace {

constexpr const char* kNames[] = {
#define BCX_EXPORT(name, bytes) #name,
#include "frame/exports.inc"
#undef BCX_EXPORT
};
// Values each function leaves on the x87 stack: one for a double result on
// x86; none on x64, where doubles come back in XMM0.
template <class R, class... A>
constexpr uint32_t x87Results(R(BCX_CALL*)(A...) BCX_NOEXCEPT) {
  return kX86 && std::is_floating_point_v<R> ? 1u : 0u;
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
    kX86 ? "EBX, ESI, EDI or EBP changed" : "RBX, RBP, RSI, RDI or R12-R15 changed",
    "last-error value changed",
    kX86 ? "exception-handler chain changed" : "XMM6-XMM15 changed",
    "x87 stack not as the result type leaves it",
    "x87 control word changed",
    "SSE control (MXCSR) changed",
};

std::atomic<int> failureCount{0};

std::size_t slotOf(std::string_view name) {
  for (std::size_t i = 0; i < kExports; ++i)
    if (name == kNames[i]) return i;
  return kExports;
}

}  // namespace

void fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::putchar('\n');
  std::fflush(stdout);
  failureCount.fetch_add(1);
}

int failures() { return failureCount.load(); }

void expectNoProbeFaults(const char* when) {
  std::string seen;
  for (std::size_t i = 0; i <= kEntrySlot; ++i) {
    const uint32_t bits = std::atomic_ref<uint32_t>(bcxProbeSlots[i].faults).exchange(0);
    for (std::size_t b = 0; b < std::size(kProbeFaults); ++b) {
      if ((bits & (1u << b)) == 0) continue;
      seen += seen.empty() ? "" : "; ";
      seen += i == kEntrySlot ? "entry point" : kNames[i];
      seen += ": ";
      seen += kProbeFaults[b];
    }
  }
  if (!seen.empty()) fail("%s: %s", when, seen.c_str());
}

void setProbeModes(uint32_t cw, uint32_t mxcsr) {
  bcxProbeCw = cw;
  bcxProbeMxcsr = mxcsr;
}

void setProbeMisalign(uint32_t m) { bcxProbeMisalign = m; }

Entry probedEntry(void* target) {
  bcxProbeSlots[kEntrySlot].target = target;
  bcxProbeSlots[kEntrySlot].results = 0;
  return reinterpret_cast<Entry>(bcxProbeThunks[kEntrySlot]);
}

std::string Library::path() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self, n);
  dir.resize(dir.find_last_of("\\/") + 1);
  return dir + "bcxlib.dll";
}

bool Library::load() {
  const std::string full = path();
  module = LoadLibraryA(full.c_str());
  if (module == nullptr) {
    fail("LoadLibrary(\"%s\") failed, error %lu", full.c_str(), GetLastError());
    return false;
  }
  return bcx::invoke::resolveApi(api, [this](const char* name, int bytes) -> void* {
    const std::string decorated = "_" + std::string(name) + "@" + std::to_string(bytes);
    const std::string& exported = kX86 ? decorated : std::string(name);
    const std::string& other = kX86 ? std::string(name) : decorated;
    const FARPROC f = GetProcAddress(module, exported.c_str());
    if (f == nullptr) {
      fail("GetProcAddress(\"%s\") found nothing", exported.c_str());
      return nullptr;
    }
    if (GetProcAddress(module, other.c_str()) != nullptr) fail("%s is also exported as %s", name, other.c_str());
    const std::size_t i = slotOf(name);
    bcxProbeSlots[i].target = reinterpret_cast<void*>(f);
    bcxProbeSlots[i].results = kX87Results[i];
    return bcxProbeThunks[i];
  });
}

void Library::unload() {
  if (module != nullptr && !FreeLibrary(module)) fail("FreeLibrary failed, error %lu", GetLastError());
  module = nullptr;
  for (std::size_t i = 0; i < kExports; ++i) bcxProbeSlots[i].target = nullptr;
}

int runTables(const bcx::invoke::Api& api, const char* context, std::span<const bcx::cases::Case> rows, bool quiet) {
  bcx::invoke::Placement place;
  int wrong = 0;
  for (const auto& c : rows) {
    const auto got = bcx::invoke::call(api, c.fn, c.args, place);
    place.reset();
    if (got && *got == c.expect) continue;
    ++wrong;
    if (quiet) continue;
    if (!got) fail("%s:%d: %s [%s]: unknown function or unreadable argument", c.file, c.line, c.fn, context);
    else fail("%s:%d: %s [%s] gave \"%s\", expected \"%s\"", c.file, c.line, c.fn, context, got->c_str(), c.expect);
  }
  return wrong;
}

std::size_t tableRows() { return std::size(bcx::cases::kAllCases); }

}  // namespace bcx::host

namespace {

struct Test {
  const char* name;
  void (*run)(bcx::host::Library&);
};

using namespace bcx::host;
constexpr Test kTests[] = {
    {"tables", testTables},
    {"fp-modes", testFloatingPointModes},
    {"double-results", testDoubleResults},
    {"locale", testDecimalCommaLocale},
    {"division", testLongDivision},
    {"threads", testThreads},
    {"reload", testReload},
    {"entry", testEntryPoint},
    {"version", testVersionResource},
    {"faults", testFaults},
    {"flipping-page", testFlippingPage},
#if defined(_WIN64)
    {"foreign-exception", testForeignException},
#endif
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
  std::printf("%s: %s\n", test->name, failures() == 0 ? "passed" : "FAILED");
  return failures() == 0 ? 0 : 1;
}
