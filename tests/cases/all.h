// Every case table, in one array.
#pragma once

#include "cases/case.h"

namespace bcx::cases {

inline const Case kAllCases[] = {
#include "cases/digits.inc"
#include "cases/check.inc"
#include "cases/published.inc"
#include "cases/screen.inc"
#include "cases/symbols.inc"
};

}  // namespace bcx::cases
