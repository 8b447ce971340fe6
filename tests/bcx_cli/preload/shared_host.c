/* A host linked with libbcxlib.so: prints what its bcxGetEan13CheckDigit
 * answers for 400638133393 (1), so that the preload test can show that the
 * preloaded calculator does take the place of the shared library's. */
#include <stdio.h>

#include "bcxlib.h"

int main(void) {
  printf("%d\n", bcxGetEan13CheckDigit("400638133393"));
  return 0;
}
