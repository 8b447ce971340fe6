/* The public header as a C or C++ host sees it: compiled as each language
 * standard a host may use (C89 on, C++98 on; header_check.cpp holds the C++
 * build) with -pedantic -Werror, linked against the shared library, a few
 * calls checked. */
#include "bcxlib.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expectInt(const char* what, int32_t got, int32_t want) {
  if (got != want) {
    printf("%s: got %ld, want %ld\n", what, (long)got, (long)want);
    ++failures;
  }
}

int main(void) {
  char q[32];
  char r[11];
  expectInt("ean13", bcxGetEan13CheckDigit("400638133393"), 1);
  expectInt("long", bcxGetLongFromString(" -17.9xyz"), -17);
  expectInt("even", bcxGetEvenSum("12345"), 9);
  if (bcxDivStr("12345678901234567890", "429496729", q, r) != q || strcmp(q, "28744523689") != 0 ||
      strcmp(r, "146054609") != 0) {
    printf("divstr: got %s %s\n", q, r);
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
