// Runs every case table through the shared library.
#include <gtest/gtest.h>

#include "cases/expect_rows.h"

namespace {

TEST(CaseTables, EveryRowGivesItsResult) {
  bcx::invoke::Placement place;
  bcx::cases::expectEveryRow(bcx::invoke::linkedApi(), place);
}

}  // namespace
