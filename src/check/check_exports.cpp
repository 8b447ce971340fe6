// Exported check-digit calculators. Nothing inside them throws, so the
// noexcept boundary is the guard on every platform; the Windows builds
// also catch processor faults around the three fixed-length calculators
// (check/fault_guard.h).
#include "bcxlib.h"
#include "check/check_digits.h"
#include "check/fault_guard.h"
#include "common/text.h"

using namespace bcx;

extern "C" {

int32_t BCX_CALL BCX_UNGUARDED(bcxGetEan8CheckDigit)(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::ean8(digits);
}

int32_t BCX_CALL BCX_UNGUARDED(bcxGetEan13CheckDigit)(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::ean13(digits);
}

int32_t BCX_CALL BCX_UNGUARDED(bcxGetUpcACheckDigit)(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::upcA(digits);
}

// An absent SSCC answers 0, which callers cannot tell from a check digit 0.
int32_t BCX_CALL bcxGetSSCCCheckChar(const char* digits) noexcept {
  return absentOrEmpty(digits) ? 0 : check::sscc(digits);
}

int32_t BCX_CALL bcxGetStd2Of5CheckDigit(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::std2of5(digits);
}

int32_t BCX_CALL bcxGetPostnetCheckDigit(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::postnet(digits);
}

int32_t BCX_CALL bcxGetSupp2CheckDigit(const char* text) noexcept {
  return absentOrEmpty(text) ? -1 : check::supp2(text);
}

int32_t BCX_CALL bcxGetSupp5CheckDigit(const char* digits) noexcept {
  return absentOrEmpty(digits) ? -1 : check::supp5(digits);
}

}  // extern "C"
