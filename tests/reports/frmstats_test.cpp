// The report window on the headless platform: its grid as the reports build it, placement,
// resizing, wheel, sorting, copying, its keys and closing, and a print or export running.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/flexgrid.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/runtime/settings.h"
#include "reports/frmstats.h"
#include "reports/gridoutput.h"
#include "tests/reports/windowtesting.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

std::vector<std::string> GridColumn(const plat::FlexGrid& grid, int32_t col) {
  std::vector<std::string> cells;
  for (int32_t r = 1; r < grid.Rows(); ++r) cells.push_back(grid.TextMatrix(r, col));
  return cells;
}

class FrmStatsTest : public ReportWindowTest {
protected:
  void SetUp() override {
    ReportWindowTest::SetUp();
    plat::SaveSetting("Settings", "StatsLeft", "1500");
    plat::SaveSetting("Settings", "StatsTop", "1200");
    plat::SaveSetting("Settings", "StatsWidth", "12000");
    plat::SaveSetting("Settings", "StatsHeight", "7500");
  }
  void TearDown() override {
    stats.reset();
    ReportWindowTest::TearDown();
  }

  // The window shown for a report, once it has become active.
  frmStats& Show(const std::string& formType) {
    stats = std::make_unique<frmStats>();
    stats->FormType = formType;
    stats->MaxRows = window.State().MaxRows;
    stats->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(stats.get(), 5000));
    return *stats;
  }
  void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
  }

  std::unique_ptr<frmStats> stats;
};

// What the window shows is what the reports build outside it (and so what bym-dump prints).
TEST_F(FrmStatsTest, EachReportAsBuiltOutsideTheWindow) {
  struct Case {
    std::string formType, caption;
    int rows;
  };
  for (const Case& c : {Case{"STATS", "Baymora Statistics", 45}, Case{"COORD", "Baymora Racking Co-ordinates", 33},
                        Case{"BOM", "Baymora Bill Of Material /home/user/Deep.bym", 12}}) {
    frmStats& w = Show(c.formType);
    EXPECT_EQ(GridText(*w.grdView), Expected(c.formType)) << c.formType;
    EXPECT_EQ(w.grdView->Rows(), c.rows) << c.formType;
    EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    EXPECT_TRUE(ActiveMetric) << "the active project's units stay";
    EXPECT_EQ(WheelForm(), &w) << "the wheel is hooked on the active report";
  }
  EXPECT_EQ(stats->grdView->ColAlignment(0), plat::flexAlignLeftCenter);
  EXPECT_EQ(stats->grdView->ColAlignment(4), plat::flexAlignRightCenter);
}

TEST_F(FrmStatsTest, ControlsAndPlacement) {
  frmStats& w = Show("STATS");
  EXPECT_EQ(w.lblFunctionKeys->text().toStdString(), "(F4) Sort By Current Column (F11) Export to Excel (F12) Print Grid");
  EXPECT_EQ(w.cmdExit->text().toStdString(), "E&xit");
  const double tpp = plat::TwipsPerPixel();
  EXPECT_NEAR(w.geometry().left() * tpp, 1500, tpp);
  EXPECT_NEAR(w.geometry().width() * tpp, 12000, tpp);
  // The grid fills the window with the left margin all round; Exit keeps 0.2 of its width free.
  EXPECT_EQ(w.grdView->x(), 8);
  EXPECT_EQ(w.grdView->y(), 40);
  EXPECT_EQ(w.grdView->width(), w.width() - 16);
  EXPECT_EQ(w.grdView->height(), w.height() - 48);
  EXPECT_NEAR(w.cmdExit->x(), w.width() - 1.2 * w.cmdExit->width(), 1);
  w.resize(500, 300);
  EXPECT_EQ(w.grdView->width(), 484);
  EXPECT_EQ(w.grdView->height(), 252);
  EXPECT_NEAR(w.cmdExit->x(), 500 - 1.2 * w.cmdExit->width(), 1);

  w.setGeometry(100, 80, 700, 400);
  w.Form_Unload();
  EXPECT_EQ(plat::GetSetting("Settings", "StatsLeft"), std::to_string(100 * static_cast<int>(tpp)));
  EXPECT_EQ(plat::GetSetting("Settings", "StatsWidth"), std::to_string(700 * static_cast<int>(tpp)));
  plat::SaveSetting("Settings", "StatsLeft", "1");
  w.Form_Unload();  // once only
  EXPECT_EQ(plat::GetSetting("Settings", "StatsLeft"), "1");
}

TEST_F(FrmStatsTest, FirstUseOpensMaximisedAndMinimisedKeepsThePlacement) {
  plat::DeleteSetting("Settings", "StatsLeft");
  frmStats first;
  EXPECT_TRUE(first.windowState() & Qt::WindowMaximized);
  plat::SaveSetting("Settings", "StatsLeft", "0");
  frmStats zero;
  EXPECT_TRUE(zero.windowState() & Qt::WindowMaximized);

  plat::SaveSetting("Settings", "StatsLeft", "1500");
  frmStats minimised;
  minimised.setWindowState(Qt::WindowMinimized);
  minimised.Form_Unload();
  EXPECT_EQ(plat::GetSetting("Settings", "StatsLeft"), "1500");
}

TEST_F(FrmStatsTest, WheelScrollsByHalfTheGrid) {
  frmStats& w = Show("STATS");
  w.resize(w.width(), 40 + 8 + 10 * w.grdView->RowHeight(0) / 15);  // a grid 10 rows high: step 10
  int32_t keys = 0, down = -120, up = 120, x = 0, y = 0;
  w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(w.grdView->Row(), 11);
  w.grdView->SetCol(1);
  for (int k = 0; k < 5; ++k) w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(w.grdView->Row(), 44) << "the last row at most";
  EXPECT_EQ(w.grdView->Col(), 1);
  w.grdView->SetTopRow(5);
  w.MouseWheel(keys, up, x, y);
  EXPECT_EQ(w.grdView->Row(), 1);
  EXPECT_EQ(w.grdView->TopRow(), 1);

  // A grid 6375 twips high with a header row of 240 twips moves 13 rows a notch; a header row
  // of no height gives the least step of 10.
  w.grdView->SetRowHeight(0, 240);
  w.resize(w.width(), 40 + 8 + 6375 / 15);
  w.grdView->SetTopRow(1);
  w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(w.grdView->Row(), 14);
  w.grdView->SetRowHeight(0, 0);
  w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(w.grdView->Row(), 24);
  w.grdView->SetRowHeight(0, 240);
  w.grdView->SetTopRow(1);

  // Through the hook, as a turn over the grid reaches the window (the grid passes it on).
  QWheelEvent turn(QPointF(50, 100), QPointF(50, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &turn);
  EXPECT_EQ(w.grdView->Row(), 14);
}

// F4 on a right-aligned column sorts by the values the cells show, first ascending, then
// descending; another column starts ascending; a left-aligned column sorts as text.
TEST_F(FrmStatsTest, SortByValueAndAsText) {
  // Feet and inches, where the text order is not the value order.
  window.State().MDINumber = 1;
  Project p = Computed(DefaultProject(), false);
  window.State().SegmentTable = p.window.SegmentTable;
  window.State().SegmentCount = p.window.SegmentCount;
  window.PostAreaInfo();
  ActiveMetric = false;
  frmStats& w = Show("COORD");
  w.grdView->setFocus();
  w.grdView->SetCol(3);  // DIMENSION
  Key(w.grdView, Qt::Key_F4);
  const std::vector<std::string> widths = GridColumn(*w.grdView, 3);
  EXPECT_EQ(widths.front(), "4\"");
  EXPECT_EQ(widths[2], "8\"") << "the half flues, then the flues";
  EXPECT_EQ(widths[7], "3' 6\"");
  EXPECT_EQ(widths.back(), "8'");
  // Rows move whole, and equal widths keep their order.
  EXPECT_EQ(w.grdView->TextMatrix(1, 1), "1/2 Flue 1");
  EXPECT_EQ(w.grdView->TextMatrix(2, 1), "1/2 Flue 7");
  EXPECT_EQ(w.grdView->TextMatrix(3, 1), "Flue 2");
  Key(w.grdView, Qt::Key_F4);
  EXPECT_EQ(GridColumn(*w.grdView, 3).front(), "8'");
  EXPECT_EQ(w.grdView->TextMatrix(1, 1), "Aisle 1");
  EXPECT_EQ(GridColumn(*w.grdView, 3).back(), "4\"");

  w.grdView->SetCol(4);  // ENDING AT, ascending first
  Key(w.grdView, Qt::Key_F4);
  EXPECT_EQ(w.grdView->TextMatrix(1, 4), "4\"");
  EXPECT_EQ(w.grdView->TextMatrix(25, 4), "94'");

  w.grdView->SetCol(1);  // AREA TYPE, as text
  Key(w.grdView, Qt::Key_F4);
  EXPECT_EQ(w.grdView->TextMatrix(1, 1), "1/2 Flue 1");
  EXPECT_EQ(w.grdView->TextMatrix(8, 1), "Aisle 6");
  EXPECT_EQ(w.grdView->TextMatrix(9, 1), "Flue 2");
  EXPECT_EQ(w.grdView->TextMatrix(14, 1), "Rack Row 1");
  EXPECT_EQ(w.grdView->TextMatrix(15, 1), "Rack Row 10") << "text order";

  // Coming back from another window of the program rebuilds the report in its own order.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 5000));
  EXPECT_EQ(GridText(*w.grdView), Expected("COORD"));
  w.grdView->SetCol(3);
  Key(w.grdView, Qt::Key_F4);
  EXPECT_EQ(GridColumn(*w.grdView, 3).front(), "4\"") << "ascending again after the rebuild";
}

TEST_F(FrmStatsTest, CountsSortByValue) {
  frmStats& w = Show("BOM");
  w.grdView->setFocus();
  w.grdView->SetCol(4);  // QUANTITY: 256, 1,248, 96, 512, 32, 1,968, 3,936, 72, 192, 458.194 (metres of rail), 1,408
  Key(w.grdView, Qt::Key_F4);
  EXPECT_EQ(GridColumn(*w.grdView, 4), (std::vector<std::string>{"32", "72", "96", "192", "256", "458.194", "512",
                                                                  "1,248", "1,408", "1,968", "3,936"}));
}

TEST_F(FrmStatsTest, CopyOfTheCurrentCellWithCtrlCAlone) {
  frmStats& w = Show("STATS");
  w.grdView->setFocus();
  QClipboard* clipboard = QGuiApplication::clipboard();
  w.grdView->SetRow(3);
  w.grdView->SetCol(2);
  w.grdView->SetRowSel(6);  // a range: the current cell still
  clipboard->setText("before");
  for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
                                  Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::NoModifier)}) {
    Key(w.grdView, Qt::Key_C, m);
    EXPECT_EQ(clipboard->text().toStdString(), "before");
  }
  Key(w.grdView, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text().toStdString(), "60.960");

  // With the focus on Exit, neither F4 nor Ctrl+C reach the grid.
  clipboard->setText("before");
  const std::string before = GridText(*w.grdView);
  w.cmdExit->setFocus();
  Key(w.cmdExit, Qt::Key_C, Qt::ControlModifier);
  Key(w.cmdExit, Qt::Key_F4);
  EXPECT_EQ(clipboard->text().toStdString(), "before");
  EXPECT_EQ(GridText(*w.grdView), before);
}

// Records what F11 and F12 hand over; a run can play the user meanwhile.
class RecordingOutput : public GridOutput {
public:
  std::vector<std::string> calls;
  std::function<void()> meanwhile;
  void ExportGridToExcel(plat::FlexGrid& grid, const std::string& title, bool progress) override {
    calls.push_back("export " + grid.objectName().toStdString() + " '" + title + "' " + (progress ? "progress" : "quiet"));
    if (meanwhile) meanwhile();
  }
  void PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize, const std::string& title,
                 bool progress, const std::string& printedBy, bool defaultPrinter) override {
    calls.push_back("print " + grid.objectName().toStdString() + " " + std::to_string(orientation) + " " +
                    std::to_string(titleSize) + " " + std::to_string(textSize) + " '" + title + "' " +
                    (progress ? "progress" : "quiet") + " '" + printedBy + "' " + (defaultPrinter ? "default" : "chooser"));
    if (meanwhile) meanwhile();
  }
};

TEST_F(FrmStatsTest, F11AndF12WhicheverControlHasTheFocus) {
  RecordingOutput output;
  frmStats& w = Show("BOM");
  w.Output = &output;
  Key(w.grdView, Qt::Key_F11);
  Key(w.cmdExit, Qt::Key_F12);
  EXPECT_EQ(output.calls, (std::vector<std::string>{
                              "export grdView '' quiet",
                              "print grdView 1 10 8 'Baymora Bill Of Material /home/user/Deep.bym' quiet '' chooser"}));
  EXPECT_TRUE(w.isVisible());

  // Escape hides the window like Exit.
  Key(w.grdView, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

// While a print or an export runs (and yields to window events), the grid is not rebuilt, not
// sorted, and the window cannot be closed under it.
TEST_F(FrmStatsTest, GridStaysWhileItIsPrinted) {
  RecordingOutput output;
  frmStats& w = Show("STATS");
  w.Output = &output;
  w.grdView->SetCol(1);
  w.grdView->setFocus();
  Key(w.grdView, Qt::Key_F4);
  const std::string sorted = GridText(*w.grdView);
  int hooks = 0;
  output.meanwhile = [&] {
    EXPECT_TRUE(w.GridBusy());
    EXPECT_FALSE(w.cmdExit->isEnabled());
    // The printer chooser closes and the window becomes active again.
    UnhookMouseWheel();
    w.Form_Activate();
    hooks += WheelForm() == &w;
    Key(w.grdView, Qt::Key_F4);
    w.cmdExit->click();
    Key(w.grdView, Qt::Key_Escape);
    w.close();
    Key(w.grdView, Qt::Key_F12);  // no second print meanwhile
    plat::DoEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(GridText(*w.grdView), sorted);
  };
  Key(w.grdView, Qt::Key_F12);
  EXPECT_EQ(output.calls.size(), 1u);
  EXPECT_EQ(hooks, 1) << "the wheel is hooked again";
  EXPECT_FALSE(w.GridBusy());
  EXPECT_TRUE(w.cmdExit->isEnabled());
  EXPECT_EQ(GridText(*w.grdView), sorted);
  w.close();
  EXPECT_FALSE(w.isVisible());
}

// A window handed no grid output: F11 and F12 do nothing.
TEST_F(FrmStatsTest, NoGridOutputNothingHappens) {
  frmStats& w = Show("STATS");
  const std::string before = GridText(*w.grdView);
  Key(w.grdView, Qt::Key_F11);
  Key(w.grdView, Qt::Key_F12);
  EXPECT_EQ(GridText(*w.grdView), before);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(FrmStatsTest, ShownModallyAndUnloadedAfterwards) {
  QWidget frame;
  main.window = &frame;
  Dialogs().ExpectModal(
      [&](QWidget& shown) {
        auto& w = dynamic_cast<frmStats&>(shown);
        // A dialog of the main window, which the window manager keeps in front of it.
        EXPECT_EQ(w.parentWidget(), &frame);
        EXPECT_EQ(w.windowType(), Qt::Dialog);
        EXPECT_EQ(w.FormType, "COORD");
        EXPECT_EQ(w.MaxRows, window.State().MaxRows);
        w.setGeometry(200, 100, 600, 400);
        return 0;
      },
      "frmStats");
  ShowReportWindow("COORD", window.State().MaxRows);
  EXPECT_EQ(plat::GetSetting("Settings", "StatsTop"), std::to_string(100 * static_cast<int>(plat::TwipsPerPixel())));
  main.window = nullptr;
}

}  // namespace
}  // namespace bym::test
