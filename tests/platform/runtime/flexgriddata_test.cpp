// The flexible grid's data without a widget: format strings, rows and cells, what is kept with
// them, the current cell and selection, sorting, colours, and the errors of each.
#include "platform/runtime/flexgriddata.h"

#include <gtest/gtest.h>

#include "platform/runtime/colorvalues.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/platform/runtime/flexgridtesting.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::ErrorOf;
using test::Fill;

// Walks only the rows below the fixed ones, so the header is left out; after Fill, with one header
// row, that is row 1 up to Rows() - 1.
std::vector<std::string> Column(const FlexGridData& grid, int32_t col) {
  std::vector<std::string> texts;
  for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
  return texts;
}

TEST(FlexGridDataFormat, ColumnsAlignmentsAndCaptions) {
  const std::vector<FlexColumnFormat> expected = {
      {flexAlignRightCenter, "ROW"},
      {flexAlignLeftCenter, "EQUIPMENT NAME   "},
      {flexAlignCenterCenter, "DBL DEEP"},
      {flexAlignGeneral, "PLAIN"},
      {flexAlignGeneral, ""},
      {flexAlignRightCenter, ""},
  };
  // Each '|' starts a column, and a leading '>', '<' or '^' sets right, left or centred alignment
  // and is dropped from the caption. Without one the column is general. Trailing spaces stay in
  // the caption, and an empty piece still makes a column, so six pieces give six formats.
  EXPECT_EQ(ParseFormatString(">ROW|<EQUIPMENT NAME   |^DBL DEEP|PLAIN||>"), expected);
  // An empty string still yields one default column, never none.
  EXPECT_EQ(ParseFormatString(""), std::vector<FlexColumnFormat>{FlexColumnFormat{}});
}

TEST(FlexGridDataFormat, SetsColumnsCaptionsAndAlignmentsAndKeepsWidths) {
  FlexGridData grid;
  grid.SetRows(3);
  // Text and width are set before the format string, so the checks below show the format string
  // leaves both alone.
  grid.SetTextMatrix(2, 0, "kept");
  grid.SetColWidth(0, 1234);
  grid.SetFormatString(">ROW|<NAME|<NAME" + std::string(30, ' ') + "|^FLAG");
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 2), "NAME" + std::string(30, ' '));
  EXPECT_EQ(grid.TextMatrix(2, 0), "kept");
  EXPECT_EQ(grid.ColAlignment(0), flexAlignRightCenter);
  EXPECT_EQ(grid.ColAlignment(1), flexAlignLeftCenter);
  EXPECT_EQ(grid.ColAlignment(3), flexAlignCenterCenter);
  // Without a view that measures the captions, the columns keep their widths.
  EXPECT_EQ(grid.ColWidth(0), 1234);
  // Columns 2 and 3 have captions of different lengths yet equal widths, because nothing measured
  // them.
  EXPECT_EQ(grid.ColWidth(2), grid.ColWidth(3));
}

TEST(FlexGridDataRows, AddItemSplitsAtTabsInsertsAndAppends) {
  FlexGridData grid;
  // The second row has only two fields, so its third cell stays empty.
  Fill(grid, "A|B|C", {"1\tone\tx", "2\ttwo"});
  grid.SetRowData(1, 11);
  grid.SetRowData(2, 22);
  // Inserting at index 1 pushes the existing data rows down one place. The fourth field has no
  // column and is lost.
  grid.AddItem("0\tzero\ty\textra field dropped", 1);
  grid.AddItem("3", grid.Rows());
  ASSERT_EQ(grid.Rows(), 5);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"zero", "one", "two", ""}));
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"y", "x", "", ""}));
  // The inserted row starts with row data 0.
  EXPECT_EQ(grid.RowData(1), 0);
  EXPECT_EQ(grid.RowData(2), 11);  // row data moves with its row
  EXPECT_EQ(grid.RowData(3), 22);
  // With 5 rows, the last valid insert position is 5, which appends; 6 lies past it.
  EXPECT_EQ(ErrorOf([&] { grid.AddItem("x", 6); }), kInvalidRowValue);

  // Row 2 now holds "one" because of the insert at row 1.
  grid.RemoveItem(2);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"zero", "two", ""}));
  EXPECT_EQ(grid.RowData(2), 22);
  EXPECT_EQ(ErrorOf([&] { grid.RemoveItem(0); }), kInvalidRowValue);  // the header row stays
  // After the removal Rows() is 4, so the last data row is 3 and 4 is past the end.
  EXPECT_EQ(ErrorOf([&] { grid.RemoveItem(4); }), kInvalidRowValue);

  // Rows added take the default height of the time; the rows there keep theirs.
  const int32_t before = grid.RowHeight(1);
  grid.SetDefaultRowHeight(2 * before);
  grid.AddItem("tall");
  EXPECT_EQ(grid.RowHeight(4), 2 * before);
  EXPECT_EQ(grid.RowHeight(1), before);
  EXPECT_EQ(ErrorOf([&] { grid.SetDefaultRowHeight(-1); }), errInvalidProperty);

  grid.Clear();
  EXPECT_EQ(grid.TextMatrix(0, 0), "");
  // The five rows are the header, "zero", "two", "3" and "tall": Clear empties texts but keeps the
  // row count.
  EXPECT_EQ(grid.Rows(), 5);
}

TEST(FlexGridDataRows, OutsideTheGridRaisesItsErrors) {
  FlexGridData grid;
  Fill(grid, "A|B", {"1\t2"});
  EXPECT_EQ(ErrorOf([&] { grid.TextMatrix(2, 0); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.TextMatrix(-1, 0); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.SetTextMatrix(0, 2, "x"); }), kInvalidColValue);
  EXPECT_EQ(ErrorOf([&] { grid.SetRow(5); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.ColData(-1); }), kInvalidColValue);
  // Fill left one fixed row, so at least one row must remain.
  EXPECT_EQ(ErrorOf([&] { grid.SetRows(0); }), errInvalidProperty);  // below the fixed rows
  EXPECT_EQ(ErrorOf([&] { grid.SetColWidth(0, -5); }), errInvalidProperty);
}

TEST(FlexGridDataCurrentCell, HeaderAloneLeavesRowZeroUntilSomeonePicksARow) {
  FlexGridData grid;
  grid.SetRows(1);
  EXPECT_EQ(grid.Row(), 0);
  grid.AddItem("a");
  grid.AddItem("b");
  EXPECT_EQ(grid.Row(), 0);  // adding rows does not move the current row
  grid.SetRow(2);
  grid.SetCol(1);
  // The selection spans from the current cell (2, 1) to (1, 0).
  grid.SetRowSel(1);
  grid.SetColSel(0);
  EXPECT_EQ(grid.RowSel(), 1);
  grid.SetRow(1);  // setting the current cell collapses the selection
  // RowSel reads 1 both before and after, so ColSel, now back at the current column 1, is what
  // shows the collapse.
  EXPECT_EQ(grid.RowSel(), 1);
  EXPECT_EQ(grid.ColSel(), 1);
  // Cutting the grid back to the header pulls the current row and the selection end to row 0.
  grid.SetRows(1);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.RowSel(), 0);
}

// order lists the indices of texts in their sorted sequence.
struct SortCase {
  const char* name;
  int16_t setting;
  std::vector<std::string> texts;
  std::vector<size_t> order;
};

TEST(FlexGridDataSort, OrderOfEachSetting) {
  // With "." as decimal mark and "," as group separator, "1,200" reads as 1200. "abc" reads as 0,
  // so ascending gives -2, abc, 9.5, 10, 1,200, which is {2, 3, 1, 0, 4}.
  SetNumberSeparators(".", ",");
  const SortCase cases[] = {
      {"numbers ascending", flexSortNumericAscending, {"10", " 9.5", "-2", "abc", "1,200"}, {2, 3, 1, 0, 4}},
      {"numbers descending", flexSortNumericDescending, {"10", " 9.5", "-2", "abc", "1,200"}, {4, 0, 1, 3, 2}},
      {"equal keys keep their order", flexSortNumericAscending, {"2", "1", "2", "1"}, {1, 3, 0, 2}},
      {"text with case", flexSortStringAscending, {"b", "B", "a", "A"}, {3, 1, 2, 0}},
      {"text with case descending", flexSortStringDescending, {"b", "B", "a", "A"}, {0, 2, 1, 3}},
      {"text without case", flexSortStringNoCaseAscending, {"b", "B", "a", "A"}, {2, 3, 0, 1}},
      {"numbers as text", flexSortStringAscending, {"10", "9", "100"}, {0, 2, 1}},
      {"generic", flexSortGenericAscending, {"10", "9", "b", "a"}, {1, 0, 3, 2}},
      {"none", flexSortNone, {"b", "a"}, {0, 1}},
  };
  // Case-sensitive text puts capitals first (A, B, a, b). Without case, a and A tie and keep their
  // order. Generic sorting puts numbers, by value, before text.
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> keys;
    for (const auto& t : c.texts) keys.push_back({t});
    EXPECT_EQ(SortOrder(keys, c.setting), c.order) << c.name;
  }
  // Puts the separators back before the other tests run.
  SetNumberSeparators("", "");
}

TEST(FlexGridDataSort, RowsMoveWithTheirDataAndColours) {
  FlexGridData grid;
  Fill(grid, "<NAME|>SIZE", {"b\t10", "a\t9", "c\t100"});
  // Row data 10, 20 and 30 marks each row's starting place.
  for (int32_t r = 1; r <= 3; ++r) grid.SetRowData(r, r * 10);
  grid.SetRow(2);
  grid.SetCol(1);
  // The colour goes on the cell of "a", at row 2 and column 1.
  grid.SetCellForeColor(0x0000FF);
  // The sort key is the current column, SIZE, so 100, 10 and 9 give c, b, a. The row data of c
  // (30) and of a (20) follow their rows.
  grid.SetSort(flexSortNumericDescending);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(grid.RowData(1), 30);
  EXPECT_EQ(grid.RowData(3), 20);
  grid.SetRow(3);
  EXPECT_EQ(grid.CellForeColor(), 0x0000FF);
  grid.SetRow(1);
  EXPECT_EQ(grid.CellForeColor(), vbWindowText);  // no colour of its own: the grid's, a system colour
  // System colours are negative, unlike any RGB value set above.
  EXPECT_LT(grid.CellForeColor(), 0);

  // Two key columns: the first decides, the second breaks ties.
  Fill(grid, "A|B", {"1\tz", "0\ty", "1\tx"});
  grid.SetRow(1);
  grid.SetCol(0);
  // Selecting columns 0 to 1 makes both of them keys. (0,y) comes before (1,x) and then (1,z), so
  // B reads y, x, z.
  grid.SetColSel(1);
  grid.SetSort(flexSortStringAscending);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"y", "x", "z"}));
  // 12 is none of the sort settings.
  EXPECT_EQ(ErrorOf([&] { grid.SetSort(12); }), errInvalidProperty);
}

}  // namespace
}  // namespace plat
