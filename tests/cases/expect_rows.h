// Runs every row of the case tables through one Api and Placement and
// reports each mismatch at the row's own file and line.
#pragma once

#include <gtest/gtest.h>

#include "cases/all.h"

namespace bcx::cases {

// current, when given, points at the row being run while it runs (for a
// fault handler that names the row), and is null afterwards.
inline void expectEveryRow(const invoke::Api& api, invoke::Placement& place, const Case** current = nullptr) {
  for (const auto& c : kAllCases) {
    if (current != nullptr) *current = &c;
    auto got = invoke::call(api, c.fn, c.args, place);
    if (!got) {
      ADD_FAILURE_AT(c.file, c.line) << c.fn << ": unknown function or unreadable argument";
    } else if (*got != c.expect) {
      ADD_FAILURE_AT(c.file, c.line) << c.fn << " gave \"" << *got << "\", expected \"" << c.expect << "\"";
    }
    place.reset();
  }
  if (current != nullptr) *current = nullptr;
}

}  // namespace bcx::cases
