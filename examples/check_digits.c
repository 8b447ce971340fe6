/* A host in a few lines: completes an EAN-13 code and divides a long number. */
#include <stdio.h>

#include "bcxlib.h"

int main(void) {
  const char* data = "400638133393";
  char quotient[32];
  char remainder[11];
  printf("EAN-13 %s%d\n", data, (int)bcxGetEan13CheckDigit(data));
  if (bcxDivStr("12345678901234567890", "429496729", quotient, remainder) != NULL)
    printf("12345678901234567890 / 429496729 = %s remainder %s\n", quotient, remainder);
  return 0;
}
