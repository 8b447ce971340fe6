// The processor-fault guard of the fixed-length calculators (EAN-8, EAN-13,
// UPC-A).
//
// On 32-bit Windows a text address that is not null but cannot be read ends
// the call with -1 and the host goes on. There the three exports are small
// assembly wrappers (fault_guard_win32.S) that link an exception-registration
// record into the thread's handler chain and call the C++ function, which
// does the whole work from the absence test on and is named
// BCX_UNGUARDED(export). Elsewhere the C++ function is the export itself and
// a bad address faults as in any other function.
#pragma once

#include <cstdint>

#include "bcxlib.h"

#if defined(_WIN32) && !defined(_WIN64)
#define BCX_UNGUARDED(name) name##Unguarded
extern "C" {
int32_t BCX_CALL bcxGetEan8CheckDigitUnguarded(const char* digits) noexcept;
int32_t BCX_CALL bcxGetEan13CheckDigitUnguarded(const char* digits) noexcept;
int32_t BCX_CALL bcxGetUpcACheckDigitUnguarded(const char* digits) noexcept;
}
#else
#define BCX_UNGUARDED(name) name
#endif
