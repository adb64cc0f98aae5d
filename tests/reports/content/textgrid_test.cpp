// The grid of texts that the report builds fill outside the window.
#include <gtest/gtest.h>

#include "platform/runtime/runtimeerror.h"
#include "reports/content/textgrid.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

TEST(TextGrid, FormatStringRowsAndCells) {
  TextGrid grid;
  grid.SetFormatString(">NO.|<NAME  |^MID|PLAIN");
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.Row(0), (std::vector<std::string>{"NO.", "NAME  ", "MID", "PLAIN"}));
  EXPECT_EQ(grid.ColAlignment(0), TextGrid::Alignment::Right);
  EXPECT_EQ(grid.ColAlignment(2), TextGrid::Alignment::Centre);
  EXPECT_EQ(grid.ColAlignment(3), TextGrid::Alignment::Left);
  grid.AddItem(" 1\tone");                   // missing fields stay empty
  grid.AddItem(" 2\ttwo\t\tfour\tfive");     // fields beyond the columns are dropped
  EXPECT_EQ(grid.ToText(), "NO.\tNAME  \tMID\tPLAIN\n 1\tone\t\t\n 2\ttwo\t\tfour\n");
  grid.SetTextMatrix(2, 2, "three");
  EXPECT_EQ(grid.TextMatrix(2, 2), "three");
  EXPECT_THROW(grid.TextMatrix(3, 0), plat::RuntimeError);
  EXPECT_THROW(grid.SetTextMatrix(0, 4, "x"), plat::RuntimeError);

  // Back to the header row alone, emptied, and new columns.
  grid.SetRows(1);
  grid.Clear();
  EXPECT_EQ(grid.ToText(), "\t\t\t\n");
  grid.SetFormatString("<A|>B");
  EXPECT_EQ(grid.ToText(), "A\tB\n");
}

}  // namespace
}  // namespace bym
