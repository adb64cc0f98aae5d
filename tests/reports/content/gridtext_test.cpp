// What bym-dump prints of a report: the cells of the grid's data, one line a row.
#include <gtest/gtest.h>

#include "platform/runtime/flexgriddata.h"
#include "platform/runtime/runtimeerror.h"
#include "reports/content/reportbuild.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

TEST(GridText, FormatStringRowsAndCells) {
  plat::FlexGridData grid;
  grid.SetRows(1);
  grid.SetFormatString(">NO.|<NAME  |^MID|PLAIN");
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.ColAlignment(0), plat::flexAlignRightCenter);
  EXPECT_EQ(grid.ColAlignment(2), plat::flexAlignCenterCenter);
  EXPECT_EQ(grid.ColAlignment(3), plat::flexAlignGeneral);  // shown at the left (FlexGridView)
  grid.AddItem(" 1\tone");                   // missing fields stay empty
  grid.AddItem(" 2\ttwo\t\tfour\tfive");     // fields beyond the columns are dropped
  EXPECT_EQ(GridText(grid), "NO.\tNAME  \tMID\tPLAIN\n 1\tone\t\t\n 2\ttwo\t\tfour\n");
  grid.SetTextMatrix(2, 2, "three");
  EXPECT_EQ(grid.TextMatrix(2, 2), "three");
  EXPECT_THROW(grid.TextMatrix(3, 0), plat::RuntimeError);
  EXPECT_THROW(grid.SetTextMatrix(0, 4, "x"), plat::RuntimeError);

  // Back to the header row alone, emptied, and new columns.
  grid.SetRows(1);
  grid.Clear();
  EXPECT_EQ(GridText(grid), "\t\t\t\n");
  grid.SetFormatString("<A|>B");
  EXPECT_EQ(GridText(grid), "A\tB\n");
}

}  // namespace
}  // namespace bym
