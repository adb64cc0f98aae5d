// What a project whose racking does not fit its area's width is told, worked by hand for each
// kind of misfit (tests/records/rowfitcases.h); one that fits is told nothing.
#include "mainwindow/rowfitmessage.h"

#include <gtest/gtest.h>

#include "tests/records/rowfitcases.h"

namespace bym::test {
namespace {

TEST(RowFitMessage, SaysWhatThePlanShowsInTheProjectsUnits) {
  for (const RowFitCase& c : RowFitCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RowMisfitMessage(RecordOf(c)), RowMisfitTold(c));
  }
}

}  // namespace
}  // namespace bym::test
