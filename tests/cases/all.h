// Every case table, in one array.
#pragma once

#include "cases/case.h"

namespace bcx::cases {

inline const Case kAllCases[] = {
#include "cases/check.inc"
#include "cases/digits.inc"
#include "cases/extremes.inc"
#include "cases/published.inc"
#include "cases/screen.inc"
#include "cases/symbols.inc"
};

// The extremes alone, for the suites that check them in more ways.
inline const Case kExtremesCases[] = {
#include "cases/extremes.inc"
};

}  // namespace bcx::cases
