/* Every exported function's address taken into a pointer of the type that
 * docs/api.md gives it: documented_signatures.inc, written from the
 * reference's prototypes when the build is configured. A declaration in
 * bcxlib.h that drifts from its documented type is an incompatible pointer
 * type, which this file, compiled as strict C99 with -Werror, refuses. The
 * pointers are const objects of external linkage, so none is "unused". */
#include "bcxlib.h"

#include "documented_signatures.inc"

#ifdef BCX_SIGNATURE_DRIFT
/* The build's self-check compiles this line too and must be refused. */
int32_t(BCX_CALL* const drifted)(const char* symbolSet, char* symbol) = bcxGetSymPos;
#endif
