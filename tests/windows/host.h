// The Windows host suite's harness, shared by its test files: the call
// probes (call_probes_x86.S, call_probes_x64.S), bcxlib.dll loaded as a host
// loads it, failure reporting and the case-table runner.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

// <windows.h> defines IN and OUT as empty words; the case tables use OUT.
#undef IN
#undef OUT
#include "cases/all.h"
#include "harness/call.h"

namespace bcx::host {

#if defined(_WIN64)
inline constexpr bool kX86 = false;
#else
inline constexpr bool kX86 = true;
#endif

// Reports one failure (printf-style); the suite exits 1 if there was any.
void fail(const char* format, ...);
int failures();

// What the probes have seen since the last look fails the test, naming the
// calls and the breaches; clears them.
void expectNoProbeFaults(const char* when);

// The x87 control word and MXCSR that the probes give each call.
void setProbeModes(uint32_t cw, uint32_t mxcsr);
inline constexpr uint32_t kDefaultCw = 0x027F;     // 53-bit precision, round to nearest, all masked
inline constexpr uint32_t kDefaultMxcsr = 0x1F80;  // round to nearest, all masked
// x86: the callee's stack 4 * m bytes below a 16-byte boundary (Windows
// callers promise only 4); x64 callers always align to 16, so it is ignored.
void setProbeMisalign(uint32_t m);

// The host's own entry into the DLL's entry point, through its probe.
using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
Entry probedEntry(void* target);

// bcxlib.dll, loaded by its full path (beside this program), with every
// function found by its export name for this architecture (decorated on x86,
// plain on x64) and reached through its probe.
struct Library {
  HMODULE module = nullptr;
  bcx::invoke::Api api;

  static std::string path();
  bool load();
  void unload();
};

// Runs the rows (every row of the case tables unless given); returns the
// number of rows that went wrong, reporting each unless quiet (threads report
// their totals).
int runTables(const bcx::invoke::Api& api, const char* context,
              std::span<const bcx::cases::Case> rows = bcx::cases::kAllCases, bool quiet = false);
std::size_t tableRows();

}  // namespace bcx::host
