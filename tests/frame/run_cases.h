// Runs every row of the case tables through one Api and keeps each result,
// so suites that reach the library in other ways (loaded at run time, from
// many threads) can compare what they get row by row.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cases/all.h"

namespace bcx::cases {

inline constexpr std::size_t kCaseCount = sizeof kAllCases / sizeof kAllCases[0];

// The result of row i, as bcx::invoke::call writes it; "?" if the call could
// not be made (unknown name, unreadable number argument).
inline std::string runRow(const invoke::Api& api, std::size_t i, invoke::Placement& place) {
  const Case& c = kAllCases[i];
  auto got = invoke::call(api, c.fn, c.args, place);
  place.reset();
  return got ? *got : std::string("?");
}

// Every row, first to last (or last to first when backwards).
inline std::vector<std::string> runAllRows(const invoke::Api& api, bool backwards = false) {
  invoke::Placement place;
  std::vector<std::string> results(kCaseCount);
  for (std::size_t k = 0; k < kCaseCount; ++k) {
    const std::size_t i = backwards ? kCaseCount - 1 - k : k;
    results[i] = runRow(api, i, place);
  }
  return results;
}

}  // namespace bcx::cases
