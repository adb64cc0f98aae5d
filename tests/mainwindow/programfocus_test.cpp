// Another program taking the focus and giving it back changes nothing in the program: no window
// is activated again by it, and the unit system of the window on show stays. The parameters
// editor after a switch of its units, the equipment selector over it, and the Options window,
// each open over a project of the other or the same units in the real main window.
// The program's own windows that take the wheel while they are active give it back to the
// project in front when the focus comes back to the main window.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

#include "core/equipmentlookup.h"
#include "core/modulestate.h"
#include "core/ui/wheelhook.h"
#include "equipment/celleditbox.h"
#include "equipment/frmequipselect.h"
#include "equipment/frmoptions.h"
#include "output/frmprinterselect_common.h"
#include "parameters/frmprojectparameters.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/tabcontrol.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "platform/scriptedprinters.h"
#include "records/paramindex.h"
#include "tests/equipment/tablefixture.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

// Another program takes the focus from `window` and gives it back, told as the desktop's
// platform tells it: first that the program is no longer the active application (the main
// window's MDI area hears this and reports no active child), then that a window of no widget of
// the program's has the focus; on the way back, that the program is the active application again
// (the MDI area reports its child again), then that `window` has the focus.
// Waits until `window` is the program's active window. (A window whose owner is active counts as
// active to QTest's wait, before it is activated itself.)
void WaitUntilActive(QWidget& window) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
}

void AnotherProgramHasTheFocusAWhile(QWidget& window) {
  QEvent away(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &away);
  QWindow other;
  other.resize(100, 100);
  other.show();
  other.requestActivate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }, 5000));
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  other.hide();
  QEvent back(QEvent::ApplicationActivate);
  QCoreApplication::sendEvent(qApp, &back);
  window.activateWindow();
  WaitUntilActive(window);
}

void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  WaitUntilActive(window);
}

enum class Over { Editor, Selector, Options };

struct FocusCase {
  const char* what;
  Over window;
  bool metric;  // the units the window shows
  // What the window shows and the project gets: the area width of 200' (60.96 m) and the aisle
  // width of 9' (2.7432 m, 2.743 to the millimetre) of the vehicle in the table.
  const char* areaWidth;
  const char* aisleWidth;
};

// A vehicle whose lengths are whole inches.
EquipmentRecord Vehicle() {
  EquipmentRecord r;
  r.Description = "Reach";
  r.RecordType = kEquipmentTypeRecord;
  r.EquipmentId = 1;
  r.Capacity = 3000;
  r.EquipmentType = {2.7432f, 3.6576f, 0.1524f, 0.127f, 1.2192f, 1.016f, 0};
  return r;
}

class ProgramFocus : public MainWindowTest {};

// The editor and the selector show the units the editor was switched to, over a project of the
// other units: metres typed and shown stay metres, and feet stay feet. The Options window shows
// the active project's: a length typed there is stored in them.
TEST_F(ProgramFocus, TheUnitsOnShowStayWhenAnotherProgramHadTheFocus) {
  const FocusCase cases[] = {
      {"the editor in metres", Over::Editor, true, "60.960", "2.743"},
      {"the editor in feet", Over::Editor, false, "200'", "9'"},
      {"the selector in metres", Over::Selector, true, "60.960", "2.743"},
      {"the selector in feet", Over::Selector, false, "200'", "9'"},
      {"the Options window in metres", Over::Options, true, "", "2.743"},
      {"the Options window in feet", Over::Options, false, "", "9'"},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string table = UseTableFolder(std::string("tables ") + c.what);
    WriteFile(table, TableFile({Vehicle()}, 1));
    // The editor and the selector over a project of the other units, the Options window over
    // one of its own.
    const bool projectMetric = c.window == Over::Options ? c.metric : !c.metric;
    frmProject& window = OpenDefaultProject(MakeTempFolder(c.what) + "/Plan.bym", projectMetric);
    // The main window is the active one when the user opens the next window over it.
    ShowActive(*main);
    ASSERT_EQ(ActiveMetric, projectMetric);
    const int32_t slot = window.State().MDINumber;

    if (c.window == Over::Options) {
      float stored = 0;
      Dialogs().ExpectModal(
          [&](QWidget& shown) {
            auto& w = static_cast<frmOptions&>(shown);
            ShowActive(w);
            EXPECT_EQ(w.grdData[0]->TextMatrix(1, 3), c.aisleWidth);
            AnotherProgramHasTheFocusAWhile(w);
            EXPECT_EQ(ActiveMetric, c.metric);
            // 4 typed over the aisle width: 4 m, or 4 feet.
            w.SSTab1->SetTab(0);
            w.grdData[0]->SetRow(1);
            w.grdData[0]->SetCol(3);
            w.grdData_GotFocus(0);
            CellEditBox* box = w.txtDummy[0];
            EXPECT_EQ(box->text(), c.aisleWidth);
            box->selectAll();
            QTest::keyClicks(box, "4");
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(w.grdData[0]->TextMatrix(1, 3), c.metric ? "4.000" : "4'");
            w.mnuFileSub_Click(0);  // Save Changes
            int32_t id = 1;
            EquipmentRecord saved;
            FindEquipmentRecord(id, saved);
            EXPECT_EQ(id, 1);
            stored = saved.EquipmentType.AisleWidth;
            w.mnuFileSub_Click(2);  // Close
            return 0;
          },
          "frmOptions");
      main->mnuToolsSub_Click(4);  // Tools > Customize
      EXPECT_EQ(Dialogs().pending(), 0u);
      EXPECT_FLOAT_EQ(stored, c.metric ? 4.0f : 1.2192f);
      EXPECT_EQ(ActiveMetric, c.metric);
    } else {
      Dialogs().ExpectModal(
          [&](QWidget& shown) {
            auto& e = static_cast<frmProjectParameters&>(shown);
            ShowActive(e);
            e.optMetric[c.metric ? 1 : 0]->click();
            EXPECT_EQ(ActiveMetric, c.metric);
            EXPECT_EQ(e.txtData[AreaWidth]->text(), c.areaWidth);
            // Twice: the first time right after the editor came up, and once more later.
            for (int time = 0; time < 2; ++time) {
              AnotherProgramHasTheFocusAWhile(e);
              EXPECT_EQ(ActiveMetric, c.metric);
              EXPECT_EQ(e.txtData[AreaWidth]->text(), c.areaWidth);
            }
            if (c.window == Over::Selector) {
              Dialogs().ExpectModal(
                  [&](QWidget& shownSelector) {
                    auto& s = static_cast<frmEquipSelect&>(shownSelector);
                    ShowActive(s);
                    EXPECT_EQ(s.grdData->TextMatrix(1, 3), c.aisleWidth);
                    AnotherProgramHasTheFocusAWhile(s);
                    s.grdData->SetRow(1);
                    s.cmdConfirm_Click(0);  // Accept
                    return 0;
                  },
                  "frmEquipSelect");
              e.cmdChoose_Click(0);  // Select Vehicle
              EXPECT_EQ(e.txtData[AisleWidth]->text(), c.aisleWidth);
              EXPECT_EQ(e.optMetric[1]->isChecked(), c.metric);
            }
            EXPECT_EQ(e.txtData[AreaWidth]->text(), c.areaWidth);
            QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);  // OK
            EXPECT_FALSE(e.isVisible());
            return 0;
          },
          "frmProjectParameters");
      main->ShowProjectParameters(slot);
      EXPECT_EQ(Dialogs().pending(), 0u);
      // Read back in the units they were typed in: no box was out of its limits on the way.
      const ProjectRecord& record = ProjectRecords.at(static_cast<size_t>(slot));
      EXPECT_EQ(record.Metric != 0, c.metric);
      EXPECT_FLOAT_EQ(static_cast<float>(record.Params[AreaWidth]), 60.96f);
      if (c.window == Over::Selector) {
        EXPECT_FLOAT_EQ(static_cast<float>(record.Params[AisleWidth]), c.metric ? 2.743f : 2.7432f);
      }
      EXPECT_EQ(ActiveMetric, c.metric);
    }
    for (frmProject* w : main->ProjectWindows()) w->State().SaveChangesRequired = false;
    main->close();
    main.reset();
    MainWindow = nullptr;
    ProjectRecords.assign(1, ProjectRecord{});
  }
}

// One turn of the wheel towards the user over the project window (a turn over its drawing goes
// on to the window, which the hook watches).
void TurnTheWheelOver(frmProject& window) {
  QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &turn);
}

class WheelAfterWindows : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedSecondRun();
    const std::string help = MakeTempFolder("help");
    plat::SaveSetting("Settings", "Help File Path", help);
    WriteFile(help + "/" + plat::ProgramName() + "-1.byq", "{\\rtf1 The contents page}");
    WriteFile(UseTableFolder(), TableFile({Vehicle()}, 1));
    plat::SetPrinterSystem(&printers_);
    printers_.Add("Office Laser");
    printers_.defaultName = "Office Laser";
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    plat::SetPrinter(nullptr);
    plat::SetPrinterSystem(nullptr);
  }

  // A project zoomed in ten steps of the zoom, so that its drawing scrolls, in the main window
  // that is the active one.
  frmProject& ZoomedProject() {
    frmProject& window = OpenDefaultProject(MakeTempFolder("project") + "/Plan.bym");
    window.State().ZoomFactor = 2;
    window.RedrawProjectView(0, false);
    ShowActive(*main);
    return window;
  }

  plat::ScriptedPrinters printers_;
};

// Each window that takes the wheel, shown over a zoomed project and closed: back in the main
// window a wheel turn scrolls the project by one small change.
TEST_F(WheelAfterWindows, TheProjectInFrontTakesTheWheelBackFromEachWindowThatHadIt) {
  frmProject& window = ZoomedProject();
  const struct {
    const char* what;
    const char* objectName;
    std::function<void(frmMain&)> open;
  } windows[] = {
      {"the help window (F1)", "frmCommonHelpScreen", [](frmMain& w) { w.MenuItem("mnuHelpContents", 0)->trigger(); }},
      {"the statistics", "frmStats", [](frmMain& w) { w.MenuItem("mnuViewStats")->trigger(); }},
      {"the co-ordinates", "frmStats", [](frmMain& w) { w.MenuItem("mnuViewCoordinates")->trigger(); }},
      {"the bill of materials", "frmStats", [](frmMain& w) { w.MenuItem("mnuViewBOM")->trigger(); }},
      {"the Options window", "frmOptions", [](frmMain& w) { w.MenuItem("mnuToolsSub", 4)->trigger(); }},
      {"the equipment selector", "frmEquipSelect", [](frmMain& w) { SelectEquipment(kEquipmentTypeRecord, 0, &w); }},
      {"the printer chooser", "frmPrinterSelect_Common",
       [](frmMain& w) {
         frmPrinterSelect_Common chooser(&w);
         chooser.Show();
       }},
  };
  window.VScroll1->setValue(0);
  TurnTheWheelOver(window);
  ASSERT_EQ(window.VScroll1->value(), 10) << "the zoomed project scrolls before any other window opened";
  for (const auto& w : windows) {
    SCOPED_TRACE(w.what);
    window.VScroll1->setValue(0);
    Dialogs().ExpectModal(
        [&](QWidget& shown) {
          ShowActive(shown);
          EXPECT_EQ(WheelForm(), dynamic_cast<MouseWheelReceiver*>(&shown)) << "the window took the wheel";
          shown.close();
          return 0;
        },
        w.objectName);
    w.open(*main);
    EXPECT_EQ(Dialogs().pending(), 0u);
    ShowActive(*main);
    TurnTheWheelOver(window);
    EXPECT_EQ(window.VScroll1->value(), 10);
  }
}

// Another program taking the focus from the main window and giving it back activates nothing
// again: the project keeps its read-outs (its Activate empties them), nothing is redrawn (the
// main window's Activate redraws), and the wheel still scrolls it.
TEST_F(WheelAfterWindows, AnotherProgramActivatesNothingAndLeavesTheWheelWithTheProject) {
  frmProject& window = ZoomedProject();
  int drawn = 0;
  frmProject::SetViewDrawer([&](frmProject&, int32_t, bool&) { ++drawn; });
  main->SetCoordinates("1.00,  2.00");
  AnotherProgramHasTheFocusAWhile(*main);
  frmProject::SetViewDrawer(nullptr);
  EXPECT_EQ(main->txtCoordinates->text(), "1.00,  2.00");
  EXPECT_EQ(drawn, 0);
  window.VScroll1->setValue(0);
  TurnTheWheelOver(window);
  EXPECT_EQ(window.VScroll1->value(), 10);
}

}  // namespace
}  // namespace bym::test
