#include "records/rackruns.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// A row has one run more than it has intermediate cross aisles, when they have a width; a count
// that is no whole number is rounded halves to even (a file may hold one).
TEST(RackRuns, TheIntermediateCrossAislesPartARow) {
  const struct {
    double count, width;
    int runs;
  } cases[] = {
      {0, 3, 1}, {0.9, 3, 1}, {1, 3, 2}, {3, 0.5, 4}, {3, 0, 1}, {3, -1, 1}, {1.5, 3, 2}, {2.5, 3, 4}, {999, 3, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(RunCount(c.count, c.width), c.runs) << c.count << " of " << c.width;
}

TEST(RackRuns, ACountBeyondSixteenBitsOverflows) {
  try {
    RunCount(40000, 3);
    ADD_FAILURE() << "no overflow";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errOverflow);
  }
}

}  // namespace
}  // namespace bym
