/* Another libbcxlib.so.1 as a preload or a newer package would bring it:
 * its EAN-13 calculator answers 7 for everything. */
#include "bcxlib.h"

BCX_API int BCX_CALL bcxGetEan13CheckDigit(const char* data) BCX_NOEXCEPT {
  (void)data;
  return 7;
}
