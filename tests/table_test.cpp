// Runs every case table through the shared library.
#include <gtest/gtest.h>

#include "cases/all.h"

namespace {

TEST(CaseTables, EveryRowGivesItsResult) {
  const bcx::invoke::Api api = bcx::invoke::linkedApi();
  bcx::invoke::Placement place;
  for (const auto& c : bcx::cases::kAllCases) {
    auto got = bcx::invoke::call(api, c.fn, c.args, place);
    if (!got) {
      ADD_FAILURE_AT(c.file, c.line) << c.fn << ": unknown function or unreadable argument";
    } else if (*got != c.expect) {
      ADD_FAILURE_AT(c.file, c.line) << c.fn << " gave \"" << *got << "\", expected \"" << c.expect << "\"";
    }
    place.reset();
  }
}

}  // namespace
