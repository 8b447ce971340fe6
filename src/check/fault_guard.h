// The processor-fault guard of the fixed-length calculators (EAN-8, EAN-13,
// UPC-A).
//
// On Windows a text address that is not null but cannot be read ends the call
// with -1 and the host goes on. There the three exports are small assembly
// wrappers that call the C++ function, which does the whole work from the
// absence test on and is named BCX_UNGUARDED(export):
//   x86  (fault_guard_x86.S) the wrapper links an exception-registration
//        record into the thread's handler chain around the call;
//   x64  (fault_guard_x64.S) the wrapper's unwind information names a
//        handler, found by the system's table-based dispatch, that unwinds
//        the calculator's frames back to the wrapper.
// Elsewhere the C++ function is the export itself and a bad address faults
// as in any other function.
#pragma once

#include <cstdint>

#include "bcxlib.h"

#if defined(_WIN32)
#define BCX_UNGUARDED(name) name##Unguarded
extern "C" {
int32_t BCX_CALL bcxGetEan8CheckDigitUnguarded(const char* digits) noexcept;
int32_t BCX_CALL bcxGetEan13CheckDigitUnguarded(const char* digits) noexcept;
int32_t BCX_CALL bcxGetUpcACheckDigitUnguarded(const char* digits) noexcept;
}
#else
#define BCX_UNGUARDED(name) name
#endif
