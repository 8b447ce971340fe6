/* A host linked the way Visual Studio links one: compiled for the MSVC
 * target (clang --target=i686-pc-windows-msvc or x86_64-pc-windows-msvc),
 * linked by lld-link against bcxlib.lib alone, under /SAFESEH on x86, with no
 * C runtime at all: the entry point is hostMain, and its answer is the
 * process's exit code, 0 when every call gave what it should and otherwise a
 * bit for each that did not.
 *
 * The calls reach each kind of export: a digit string, a double argument,
 * double results, an output buffer, two output buffers, and the fault-guarded
 * calculators. */
#include "bcxlib.h"

/* The compiler references this symbol from any object that uses floating
 * point; the C runtime would define it. */
int _fltused = 0;

static int same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

int hostMain(void) {
  char q[32];
  char r[11];
  char out[16];
  int failed = 0;
  if (bcxGetEvenSum("12345") != 9) failed |= 1;
  if (bcxGetEan13CheckDigit("400638133393") != 1) failed |= 2;
  if (bcxGetUpcACheckDigit("03600029145") != 2) failed |= 4;
  if (bcxGetLongFromDouble(-17.9) != -17) failed |= 8;
  if (bcxMAX3(1.5, -2.0, 0.25) != 1.5 || bcxMIN3(1.5, -2.0, 0.25) != -2.0) failed |= 16;
  if (bcxConvertNumberToString(4294967295u, out) != out || !same(out, "4294967295")) failed |= 32;
  if (bcxDivStr("12345678901234567890", "429496729", q, r) != q || !same(q, "28744523689") || !same(r, "146054609"))
    failed |= 64;
  if (bcxGetEan8CheckDigit((const char*)0) != -1) failed |= 128;
  return failed;
}
