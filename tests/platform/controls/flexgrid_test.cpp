// The flexible grid on the screen, the view of its data (whose own tests are in runtime/): the
// columns' widths, scrolling, what it shows and reports of changes to its data, and what the
// keyboard, the mouse and the wheel do to it.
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

#include "platform/keycodes.h"
#include "tests/platform/runtime/flexgridtesting.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::ErrorOf;
using test::Fill;

TEST(FlexGridFormat, WidensEachColumnToShowItsCaption) {
  FlexGrid grid;
  grid.SetColWidth(0, 15);
  grid.SetFormatString(">ROW|<NAME|<NAME" + std::string(30, ' ') + "|^FLAG");
  EXPECT_GT(grid.ColWidth(0), 15);
  EXPECT_GT(grid.ColWidth(1), 0);
  // The blanks after a caption widen its column.
  EXPECT_GT(grid.ColWidth(2), 3 * grid.ColWidth(1));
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

// A name wider than its right-aligned column shows its start, as it would at the left: the report
// window's project columns are right-aligned and hold equipment names.
TEST(FlexGridView, TextsWiderThanTheirCellShowTheirStart) {
  FlexGrid grid;
  grid.resize(600, 200);
  const std::string name = "Double deep reach, 3 m aisle, and more words than fit";
  Fill(grid, "<LEFT|>RIGHT|>SHORT", {name + "\t" + name + "\tWW"});
  for (int32_t col : {0, 1, 2}) grid.SetColWidth(col, 1500);
  grid.SetRow(0);
  const QImage image = grid.grab().toImage();
  auto cellImage = [&](int32_t col) {
    const QRect cell = grid.CellRect(1, col);
    return image.copy(cell.adjusted(1, 1, -2, -2));
  };
  ASSERT_GT(grid.fontMetrics().horizontalAdvance(QString::fromStdString(name)), grid.CellRect(1, 1).width());
  EXPECT_EQ(cellImage(1), cellImage(0));
  // A text that fits keeps its column's alignment: no ink in the left half of its cell.
  const QImage shortText = cellImage(2);
  for (int y = 0; y < shortText.height(); ++y)
    for (int x = 0; x < shortText.width() / 2; ++x) ASSERT_GE(qGray(shortText.pixel(x, y)), 100) << x << "," << y;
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
