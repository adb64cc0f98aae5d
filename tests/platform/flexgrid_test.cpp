// The flexible grid: format strings, rows and cells, the current cell and selection, scrolling,
// sorting, colours, and what the keyboard, the mouse and the wheel do to it.
#include "platform/controls/flexgrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/drawing/colors.h"
#include "platform/keycodes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::ErrorOf;

std::vector<std::string> Column(const FlexGrid& grid, int32_t col) {
  std::vector<std::string> texts;
  for (int32_t r = grid.FixedRows(); r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
  return texts;
}

// A grid of one header row and the given data rows.
void Fill(FlexGrid& grid, std::string_view format, const std::vector<std::string>& rows) {
  grid.SetRows(1);
  grid.SetFixedCols(0);
  grid.SetFormatString(format);
  for (const auto& r : rows) grid.AddItem(r);
}

TEST(FlexGridFormat, ColumnsAlignmentsAndCaptions) {
  const std::vector<FlexColumnFormat> expected = {
      {flexAlignRightCenter, "ROW"},
      {flexAlignLeftCenter, "EQUIPMENT NAME   "},
      {flexAlignCenterCenter, "DBL DEEP"},
      {flexAlignGeneral, "PLAIN"},
      {flexAlignGeneral, ""},
      {flexAlignRightCenter, ""},
  };
  EXPECT_EQ(ParseFormatString(">ROW|<EQUIPMENT NAME   |^DBL DEEP|PLAIN||>"), expected);
  EXPECT_EQ(ParseFormatString(""), std::vector<FlexColumnFormat>{FlexColumnFormat{}});
}

TEST(FlexGridFormat, SetsColumnsCaptionsAlignmentsAndWidths) {
  FlexGrid grid;
  grid.SetRows(3);
  grid.SetTextMatrix(2, 0, "kept");
  grid.SetFormatString(">ROW|<NAME|<NAME" + std::string(30, ' ') + "|^FLAG");
  EXPECT_EQ(grid.Cols(), 4);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 2), "NAME" + std::string(30, ' '));
  EXPECT_EQ(grid.TextMatrix(2, 0), "kept");
  EXPECT_EQ(grid.ColAlignment(0), flexAlignRightCenter);
  EXPECT_EQ(grid.ColAlignment(1), flexAlignLeftCenter);
  EXPECT_EQ(grid.ColAlignment(3), flexAlignCenterCenter);
  // The blanks after a caption widen its column.
  EXPECT_GT(grid.ColWidth(2), 3 * grid.ColWidth(1));
  EXPECT_GT(grid.ColWidth(1), 0);
}

TEST(FlexGridRows, AddItemSplitsAtTabsInsertsAndAppends) {
  FlexGrid grid;
  Fill(grid, "A|B|C", {"1\tone\tx", "2\ttwo"});
  grid.SetRowData(1, 11);
  grid.SetRowData(2, 22);
  grid.AddItem("0\tzero\ty\textra field dropped", 1);
  grid.AddItem("3", grid.Rows());
  ASSERT_EQ(grid.Rows(), 5);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"zero", "one", "two", ""}));
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"y", "x", "", ""}));
  EXPECT_EQ(grid.RowData(1), 0);
  EXPECT_EQ(grid.RowData(2), 11);  // row data moves with its row
  EXPECT_EQ(grid.RowData(3), 22);
  EXPECT_EQ(ErrorOf([&] { grid.AddItem("x", 6); }), kInvalidRowValue);

  grid.RemoveItem(2);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"zero", "two", ""}));
  EXPECT_EQ(grid.RowData(2), 22);
  EXPECT_EQ(ErrorOf([&] { grid.RemoveItem(0); }), kInvalidRowValue);  // the header row stays
  EXPECT_EQ(ErrorOf([&] { grid.RemoveItem(4); }), kInvalidRowValue);

  grid.Clear();
  EXPECT_EQ(grid.TextMatrix(0, 0), "");
  EXPECT_EQ(grid.Rows(), 4);
}

TEST(FlexGridRows, OutsideTheGridRaisesItsErrors) {
  FlexGrid grid;
  Fill(grid, "A|B", {"1\t2"});
  EXPECT_EQ(ErrorOf([&] { grid.TextMatrix(2, 0); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.TextMatrix(-1, 0); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.SetTextMatrix(0, 2, "x"); }), kInvalidColValue);
  EXPECT_EQ(ErrorOf([&] { grid.SetRow(5); }), kInvalidRowValue);
  EXPECT_EQ(ErrorOf([&] { grid.ColData(-1); }), kInvalidColValue);
  EXPECT_EQ(ErrorOf([&] { grid.SetRows(0); }), errInvalidProperty);  // below the fixed rows
  EXPECT_EQ(ErrorOf([&] { grid.SetColWidth(0, -5); }), errInvalidProperty);
}

TEST(FlexGridCurrentCell, HeaderAloneLeavesRowZeroUntilSomeonePicksARow) {
  FlexGrid grid;
  grid.SetRows(1);
  EXPECT_EQ(grid.Row(), 0);
  grid.AddItem("a");
  grid.AddItem("b");
  EXPECT_EQ(grid.Row(), 0);  // adding rows does not move the current row
  grid.SetRow(2);
  grid.SetCol(1);
  grid.SetRowSel(1);
  grid.SetColSel(0);
  EXPECT_EQ(grid.RowSel(), 1);
  grid.SetRow(1);  // setting the current cell collapses the selection
  EXPECT_EQ(grid.RowSel(), 1);
  EXPECT_EQ(grid.ColSel(), 1);
  grid.SetRows(1);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.RowSel(), 0);
}

TEST(FlexGridScrolling, TopRowStopsWhereTheLastRowIsInView) {
  FlexGrid grid;
  grid.resize(300, 200);
  grid.SetRows(1);
  for (int i = 1; i <= 100; ++i) grid.AddItem(std::to_string(i));
  QSignalSpy scrolled(&grid, &FlexGrid::Scroll);
  grid.SetTopRow(40);
  EXPECT_EQ(grid.TopRow(), 40);
  EXPECT_EQ(scrolled.count(), 1);
  grid.SetTopRow(100);  // past the last page: as far as the grid goes
  const int32_t last = grid.TopRow();
  EXPECT_LT(last, 100);
  EXPECT_GT(last, 50);
  EXPECT_TRUE(grid.CellRect(100, 0).isValid());
  EXPECT_FALSE(grid.CellRect(last - 1, 0).isValid());
  grid.SetTopRow(0);  // a fixed row: the first row below it
  EXPECT_EQ(grid.TopRow(), 1);
  EXPECT_EQ(ErrorOf([&] { grid.SetTopRow(101); }), kInvalidRowValue);

  grid.ShowCell(60, 0);
  EXPECT_TRUE(grid.CellRect(60, 0).isValid());
  EXPECT_LE(grid.TopRow(), 60);
  grid.SetRow(60);
  EXPECT_GT(grid.CellTop(), 0);
  EXPECT_EQ(grid.CellHeight(), grid.RowHeight(60));
}

TEST(FlexGridScrolling, FixedColumnsChangeWhereTheScrolledOnesStart) {
  FlexGrid grid;
  grid.resize(300, 200);
  Fill(grid, "A|B|C", {"1\t2\t3"});
  EXPECT_EQ(grid.LeftCol(), 0);
  EXPECT_TRUE(grid.CellRect(1, 0).isValid());
  grid.SetFixedCols(1);
  EXPECT_EQ(grid.LeftCol(), 1);
  EXPECT_EQ(grid.CellRect(1, 1).left(), grid.CellRect(1, 0).right() + 1);
}

TEST(FlexGridScrolling, FewRowsNeverScroll) {
  FlexGrid grid;
  grid.resize(300, 400);
  Fill(grid, "A", {"1", "2"});
  grid.SetTopRow(2);
  EXPECT_EQ(grid.TopRow(), 1);
  grid.SetRows(1);
  grid.SetTopRow(0);
  EXPECT_EQ(grid.TopRow(), 1);
}

// Whether a change is made on the grid or on its data, the grid shows it and reports it: the
// signals a window listens to, the scroll bars, the scroll position, the rows' heights.
TEST(FlexGridView, ChangesToItsDataAreShownAndReported) {
  FlexGrid grid;
  grid.resize(300, 200);
  Fill(grid, "A|B|C", {"1", "2", "3"});
  FlexGridData& data = grid;
  QSignalSpy moves(&grid, &FlexGrid::RowColChange);
  QSignalSpy selections(&grid, &FlexGrid::SelChange);
  data.SetRow(2);
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(selections.count(), 1);
  data.SetRow(2);  // the same cell: the selection collapses to it, the cell does not move
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(selections.count(), 2);
  data.SetColSel(2);
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(selections.count(), 3);

  for (int i = 4; i <= 60; ++i) data.AddItem(std::to_string(i));
  EXPECT_GT(grid.verticalScrollBar()->maximum(), 30);
  grid.SetTopRow(30);
  data.SetFixedRows(2);  // scrolled back to the first row below the fixed ones
  EXPECT_EQ(grid.TopRow(), 2);

  // Rows added after a change of font take the height of a line of the new one.
  QFont big = grid.font();
  big.setPixelSize(60);
  grid.setFont(big);
  data.AddItem("tall");
  EXPECT_GT(grid.RowHeight(grid.Rows() - 1), 2 * grid.RowHeight(1));
}

// A column without an alignment mark (general) shows its texts at the left; the report window
// shows the texts of its reports' columns so.
TEST(FlexGridView, GeneralColumnsShowTheirTextsAtTheLeft) {
  FlexGrid grid;
  grid.resize(600, 200);
  Fill(grid, "GENERAL|>RIGHT", {"WW\tWW"});
  grid.SetColWidth(0, 3000);
  grid.SetColWidth(1, 3000);
  grid.SetRow(0);  // no frame of the current cell over the row
  const QImage image = grid.grab().toImage();
  // The leftmost and rightmost dark pixels of the row's text in a cell.
  auto ink = [&](int32_t col) {
    const QRect cell = grid.CellRect(1, col);
    int left = cell.width(), right = 0;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
      for (int x = cell.left() + 1; x < cell.right(); ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          left = std::min(left, x - cell.left());
          right = std::max(right, x - cell.left());
        }
    return std::make_pair(left, cell.width() - right);
  };
  const auto [generalLeft, generalRight] = ink(0);
  const auto [rightLeft, rightRight] = ink(1);
  EXPECT_LT(generalLeft, 10);
  EXPECT_GT(generalRight, 100);
  EXPECT_GT(rightLeft, 100);
  EXPECT_LT(rightRight, 10);
}

struct SortCase {
  const char* name;
  int16_t setting;
  std::vector<std::string> texts;
  std::vector<size_t> order;
};

TEST(FlexGridSort, OrderOfEachSetting) {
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
  for (const auto& c : cases) {
    std::vector<std::vector<std::string>> keys;
    for (const auto& t : c.texts) keys.push_back({t});
    EXPECT_EQ(SortOrder(keys, c.setting), c.order) << c.name;
  }
  SetNumberSeparators("", "");
}

TEST(FlexGridSort, RowsMoveWithTheirDataAndColours) {
  FlexGrid grid;
  Fill(grid, "<NAME|>SIZE", {"b\t10", "a\t9", "c\t100"});
  for (int32_t r = 1; r <= 3; ++r) grid.SetRowData(r, r * 10);
  grid.SetRow(2);
  grid.SetCol(1);
  grid.SetCellForeColor(0x0000FF);
  grid.SetSort(flexSortNumericDescending);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(grid.RowData(1), 30);
  EXPECT_EQ(grid.RowData(3), 20);
  grid.SetRow(3);
  EXPECT_EQ(grid.CellForeColor(), 0x0000FF);
  grid.SetRow(1);
  EXPECT_EQ(grid.CellForeColor(), vbWindowText);  // no colour of its own: the grid's, a system colour
  EXPECT_LT(grid.CellForeColor(), 0);

  // Two key columns: the first decides, the second breaks ties.
  Fill(grid, "A|B", {"1\tz", "0\ty", "1\tx"});
  grid.SetRow(1);
  grid.SetCol(0);
  grid.SetColSel(1);
  grid.SetSort(flexSortStringAscending);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_EQ(ErrorOf([&] { grid.SetSort(12); }), errInvalidProperty);
}

TEST(FlexGridInput, KeysMoveTheCurrentCellAndAreReported) {
  FlexGrid grid;
  grid.resize(400, 300);
  Fill(grid, "A|B|C", {"1", "2", "3"});
  grid.SetRow(1);
  grid.SetCol(0);
  QSignalSpy keys(&grid, &FlexGrid::KeyDown);
  QTest::keyClick(&grid, Qt::Key_Up);  // row 1 is the first that can be current
  EXPECT_EQ(grid.Row(), 1);
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 1);
  QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.RowSel(), 3);
  QTest::keyClick(&grid, Qt::Key_End);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.RowSel(), 2);
  QTest::keyClick(&grid, Qt::Key_PageDown, Qt::ControlModifier);  // the window's, not the grid's
  EXPECT_EQ(grid.Row(), 2);
  keys.clear();
  QTest::keyClick(&grid, Qt::Key_F4);
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  ASSERT_GE(keys.count(), 2);
  EXPECT_EQ(keys.front()[0].toInt(), vk::F4);
  EXPECT_EQ(keys.back()[0].toInt(), 'C');
  EXPECT_EQ(keys.back()[1].toInt(), CtrlMask);
}

TEST(FlexGridInput, MouseSelectsCellsAndCaptionsSelectColumns) {
  FlexGrid grid;
  grid.resize(400, 300);
  Fill(grid, "A|B|C", {"1", "2", "3"});
  grid.show();
  QSignalSpy clicks(&grid, &FlexGrid::Click);
  QSignalSpy doubles(&grid, &FlexGrid::DblClick);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 1).center() - grid.viewport()->pos());
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(clicks.count(), 1);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 2).center() - grid.viewport()->pos());
  EXPECT_EQ(grid.Row(), 2);  // a caption changes the column only
  EXPECT_EQ(grid.Col(), 2);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 0).center() - grid.viewport()->pos());
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(doubles.count(), 1);
}

// A window that lays an edit box over the current cell when the grid gets the focus needs the
// cell that was clicked, not the one before.
TEST(FlexGridInput, FocusByAClickComesWithTheClickedCell) {
  QWidget window;
  auto* other = new QLineEdit(&window);
  auto* grid = new FlexGrid(&window);
  grid->setGeometry(0, 30, 400, 300);
  Fill(*grid, "A|B|C", {"1", "2", "3"});
  grid->SetRow(1);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  other->setFocus();
  std::vector<std::pair<int32_t, int32_t>> seen;
  QObject::connect(grid, &FlexGrid::GotFocus, [&] { seen.emplace_back(grid->Row(), grid->Col()); });
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(3, 2).center() - grid->viewport()->pos());
  QApplication::processEvents();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(3, 2));
}

// The window scrolls for the wheel (through the hook on the window), so the grid leaves the turn
// unaccepted, and the toolkit hands it on to the window.
TEST(FlexGridInput, WheelTurnsAreLeftToTheWindow) {
  FlexGrid grid;
  grid.resize(300, 200);
  grid.SetRows(1);
  for (int i = 1; i <= 50; ++i) grid.AddItem(std::to_string(i));
  grid.show();
  const QPointF at(20, 40);
  QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(grid.viewport(), &wheel);
  EXPECT_FALSE(wheel.isAccepted());
  EXPECT_EQ(grid.TopRow(), 1);
}

}  // namespace
}  // namespace plat
