// The View, zoom, window and report commands of the main window, driven through its menu items
// and toolbar as a user would.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

#include "mainwindow/viewcommands.h"
#include "reports/frmstats.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

// What a drawing of a view finds: the view, the zoom and where the drawing stands.
struct Drawn {
  int32_t view;
  float zoom, left, top;
  bool operator==(const Drawn&) const = default;
};
[[maybe_unused]] void PrintTo(const Drawn& d, std::ostream* os) {
  *os << "view " << d.view << " zoom " << d.zoom << " at " << d.left << "," << d.top;
}

class ViewCommandsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedSecondRun();
    frmProject::SetViewDrawer([this](frmProject& w, int32_t view, bool&) {
      drawn.push_back({view, w.State().ZoomFactor, w.Picture().Left(), w.Picture().Top()});
    });
  }
  void TearDown() override {
    frmProject::SetViewDrawer(nullptr);
    MainWindowTest::TearDown();
  }
  // The main window with `count` new projects; the last one is active.
  frmMain& WithProjects(int count) {
    frmMain& w = Open();
    w.resize(1000, 800);
    for (int k = 0; k < count; ++k) NewProject(w);
    drawn.clear();
    return w;
  }
  frmProject& Active(frmMain& w) { return *dynamic_cast<frmProject*>(w.ActiveForm()); }
  // Scrolls the active drawing away from its top-left corner, zoomed.
  void ScrollAway(frmMain& w, float zoom) {
    Active(w).State().ZoomFactor = zoom;
    Active(w).Picture().SetLeft(-300);
    Active(w).Picture().SetTop(-200);
  }

  std::vector<Drawn> drawn;
};

TEST_F(ViewCommandsTest, WithoutAProjectOnlyStatisticsAndNewProjectDoSomething) {
  frmMain& w = Open();
  for (int k = 0; k < 4; ++k) w.MenuItem("mnuViewType", k)->trigger();
  for (int k = 0; k < 5; ++k) w.MenuItem("mnuZoomSub", k)->trigger();
  w.MenuItem("mnuViewRefresh")->trigger();
  w.MenuItem("mnuViewCoordinates")->trigger();  // no report window: the script fails on any
  w.MenuItem("mnuViewBOM")->trigger();
  w.Buttons.at("ZoomIn")->menu()->actions()[2]->trigger();
  w.tbToolBar_ButtonClick("Notes");
  w.tbToolBar_ButtonClick("ZoomIn");
  w.tbToolBar_ButtonClick("PlanView");
  EXPECT_TRUE(drawn.empty());

  Dialogs().ExpectModal(
      [](QWidget& shown) {
        EXPECT_EQ(dynamic_cast<frmStats&>(shown).FormType, "STATS");
        return 0;
      },
      "frmStats");
  w.MenuItem("mnuViewStats")->trigger();
  EXPECT_EQ(Dialogs().modalWindows().size(), 1u);

  // Project Parameters without a project starts a new one, in the parameters editor.
  Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
  w.MenuItem("mnuProjectParameters")->trigger();
  EXPECT_EQ(w.ProjectWindows().size(), 1u);
}

TEST_F(ViewCommandsTest, ViewTypesStartUnzoomedFromTheTopLeft) {
  frmMain& w = WithProjects(1);
  for (int index = 0; index < 4; ++index) {
    ScrollAway(w, 3);
    w.MenuItem("mnuViewType", index)->trigger();
    ASSERT_EQ(drawn.size(), static_cast<size_t>(index + 1));
    EXPECT_EQ(drawn.back().view, index + 1);
    EXPECT_EQ(drawn.back().zoom, 1.0f);
    EXPECT_GT(drawn.back().left, -300) << "back at the top-left corner";
    EXPECT_EQ(Active(w).State().CurrentView, index + 1);
    EXPECT_FALSE(Active(w).State().GoHome);
  }
  // The toolbar's view buttons are the same commands.
  for (const char* key : {"PlanView", "FrontView", "EndView", "SectionView"}) {
    ScrollAway(w, 2);
    w.tbToolBar_ButtonClick(key);
    EXPECT_EQ(drawn.back().zoom, 1.0f) << key;
  }
  EXPECT_EQ(drawn.back().view, 4);
  EXPECT_EQ(drawn[4].view, 1);
}

TEST_F(ViewCommandsTest, ZoomMenuGoesHomeAndTheDropDownKeepsTheScrollPosition) {
  frmMain& w = WithProjects(1);
  Active(w).RedrawProjectView(3, false);  // the end view
  ScrollAway(w, 1);
  w.MenuItem("mnuZoomSub", 2)->trigger();  // "300% Zoom"
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn.back().view, 3);
  EXPECT_EQ(drawn.back().zoom, 3.0f);
  const Drawn home = drawn.back();

  ScrollAway(w, 1);
  const Drawn away{3, 4.0f, Active(w).Picture().Left(), Active(w).Picture().Top()};
  QMenu* list = w.Buttons.at("ZoomIn")->menu();
  ASSERT_EQ(list->actions().size(), 5);
  EXPECT_EQ(list->actions()[3]->text().toStdString(), "400 %");
  list->actions()[3]->trigger();
  EXPECT_EQ(drawn.back().zoom, 4.0f);
  EXPECT_EQ(drawn.back().left, away.left) << "the drop-down leaves the drawing where it is";
  EXPECT_EQ(drawn.back().top, away.top);
  EXPECT_NE(home.left, away.left) << "the menu put it back at its top-left corner";
}

TEST_F(ViewCommandsTest, ZoomButtonsStepByATenthWithinTheirLimits) {
  EXPECT_EQ(ZoomStep(1, true), 1.1f);
  EXPECT_EQ(ZoomStep(1.1f, false), static_cast<float>(static_cast<double>(1.1f) - 0.1));
  EXPECT_EQ(ZoomStep(10, true), 10.0f);
  EXPECT_EQ(ZoomStep(9.95f, true), 10.0f);
  EXPECT_EQ(ZoomStep(0.1f, false), 0.1f);
  EXPECT_EQ(ZoomStep(0.15f, false), 0.1f);

  frmMain& w = WithProjects(1);
  Active(w).State().ZoomFactor = 10;
  w.tbToolBar_ButtonClick("ZoomIn");
  EXPECT_EQ(Active(w).State().ZoomFactor, 10.0f);
  Active(w).State().ZoomFactor = 0.1f;
  w.tbToolBar_ButtonClick("ZoomOut");
  EXPECT_EQ(Active(w).State().ZoomFactor, 0.1f);
  w.tbToolBar_ButtonClick("ZoomIn");
  EXPECT_EQ(Active(w).State().ZoomFactor, ZoomStep(0.1f, true));
  EXPECT_EQ(drawn.size(), 3u);

  // Nothing while an export or a print is being drawn.
  OutputBusy = true;
  w.tbToolBar_ButtonClick("ZoomIn");
  OutputBusy = false;
  EXPECT_EQ(drawn.size(), 3u);
}

// Keys typed on the keyboard go to the main window's focus: the active project window takes them
// without a click into its drawing, after File New, after a view command and after another
// window of the program has closed over the main window.
TEST_F(ViewCommandsTest, TheActiveProjectTakesTheKeysWithoutAClick) {
  frmMain& w = Open();
  w.resize(1000, 800);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const auto typed = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(w.windowHandle(), key, modifiers);
  };

  NewProject(w);
  frmProject& first = Active(w);
  typed(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(first.State().ZoomFactor, 1.1f) << "after File New";

  NewProject(w);
  frmProject& second = Active(w);
  ASSERT_NE(&second, &first);
  typed(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(second.State().ZoomFactor, 0.9f) << "the new window, not the one before";
  EXPECT_FLOAT_EQ(first.State().ZoomFactor, 1.1f);

  w.MenuItem("mnuZoomSub", 1)->trigger();  // "200% Zoom": the scroll bars show
  const int top = second.VScroll1->value();
  typed(Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_EQ(second.VScroll1->value(), top + second.VScroll1->pageStep()) << "after a view command";

  // Another window of the program shown over the main window and closed again.
  {
    QWidget other(&w, Qt::Dialog);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  typed(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(second.State().ZoomFactor, 2.1f) << "after a window closed";
}

TEST_F(ViewCommandsTest, RefreshRecalculatesTheActiveProject) {
  frmMain& w = WithProjects(1);
  Active(w).RedrawProjectView(0, false);
  ProjectRecord& record = ProjectRecords[static_cast<size_t>(Active(w).State().MDINumber)];
  const double rows = record.Results[ResultIndex::RackRows];
  record.Params[ParamIndex::AreaDepth] /= 2;
  Active(w).RedrawProjectView(0, false);
  EXPECT_EQ(record.Results[ResultIndex::RackRows], rows) << "results current: no recalculation";
  w.MenuItem("mnuViewRefresh")->trigger();
  EXPECT_LT(record.Results[ResultIndex::RackRows], rows);
  EXPECT_EQ(Active(w).State().RecalculateRequired, kResultsCurrent);
}

TEST_F(ViewCommandsTest, WindowsCascadeAndTile) {
  frmMain& w = WithProjects(3);
  w.show();
  const QRect area = w.mdiArea->viewport()->rect();
  const auto places = [&] {
    std::vector<QRect> rects;
    for (QMdiSubWindow* sub : w.mdiArea->subWindowList(QMdiArea::CreationOrder)) rects.push_back(sub->geometry());
    return rects;
  };
  QMdiSubWindow* active = w.mdiArea->currentSubWindow();
  w.MenuItem("mnuWindowTileHorizontal")->trigger();
  std::vector<QRect> rects = places();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(active->geometry().top(), area.top()) << "the active window first";
  for (const QRect& r : rects) {
    EXPECT_EQ(r.width(), area.width());
    EXPECT_NEAR(r.height(), area.height() / 3, 1);
  }
  w.MenuItem("mnuWindowTileVertical")->trigger();
  rects = places();
  EXPECT_EQ(active->geometry().left(), area.left());
  for (const QRect& r : rects) {
    EXPECT_EQ(r.height(), area.height());
    EXPECT_NEAR(r.width(), area.width() / 3, 1);
  }
  w.MenuItem("mnuWindowCascade")->trigger();
  rects = places();
  EXPECT_LT(rects[0].top(), rects[1].top());
  EXPECT_LT(rects[1].left(), rects[2].left());
  for (const QRect& r : rects) {
    EXPECT_GE(r.width(), area.width() / 2) << "cascaded windows are no bare title bars";
    EXPECT_GE(r.height(), area.height() / 2);
  }

  EXPECT_EQ(TileRects(QRect(0, 0, 100, 10), 3, false),
            (std::vector<QRect>{QRect(0, 0, 33, 10), QRect(33, 0, 33, 10), QRect(66, 0, 34, 10)}));
  EXPECT_TRUE(TileRects(QRect(0, 0, 100, 10), 0, true).empty());
}

// A window given another size shows its drawing fitted to that size, once the arranging is
// done: after each arrangement, after maximising and restoring, and after another window closes.
// A window drawn behind the active one writes its lengths in its own project's units.
TEST_F(ViewCommandsTest, ArrangedWindowsRedrawAtTheirNewSize) {
  frmMain& w = WithProjects(2);
  w.show();
  ProjectRecords[static_cast<size_t>(w.ProjectWindows().at(0)->State().MDINumber)].Metric = -1;
  ActiveMetric = false;  // the active (second) project's
  std::map<frmProject*, QSize> drawnAt;
  std::map<frmProject*, bool> metricAt;
  frmProject::SetViewDrawer([&](frmProject& p, int32_t, bool&) {
    drawnAt[&p] = p.picWhse->size();
    metricAt[&p] = ActiveMetric;
  });
  for (frmProject* p : w.ProjectWindows()) p->RedrawProjectView(1, false);
  // Every window (of those still open) drew once more, at its size as it is now.
  const auto redrawnToFit = [&](const char* after) {
    drawnAt.clear();
    for (int pass = 0; pass < 100 && drawnAt.size() < w.ProjectWindows().size(); ++pass) QApplication::processEvents();
    for (frmProject* p : w.ProjectWindows()) {
      ASSERT_TRUE(drawnAt.count(p)) << after;
      EXPECT_EQ(drawnAt[p], p->picWhse->size()) << after;
      EXPECT_EQ(metricAt[p], ProjectRecords[static_cast<size_t>(p->State().MDINumber)].Metric != 0) << after;
    }
    EXPECT_EQ(ActiveMetric, ProjectRecords[static_cast<size_t>(Active(w).State().MDINumber)].Metric != 0) << after;
  };
  w.MenuItem("mnuWindowTileVertical")->trigger();
  redrawnToFit("tile vertical");
  w.MenuItem("mnuWindowTileHorizontal")->trigger();
  redrawnToFit("tile horizontal");
  w.MenuItem("mnuWindowCascade")->trigger();
  redrawnToFit("cascade");
  QMdiSubWindow* active = w.mdiArea->currentSubWindow();
  active->showMaximized();
  drawnAt.clear();
  for (int pass = 0; pass < 100 && !drawnAt.count(&Active(w)); ++pass) QApplication::processEvents();
  EXPECT_EQ(drawnAt[&Active(w)], Active(w).picWhse->size()) << "maximised";
  active->showNormal();
  drawnAt.clear();
  for (int pass = 0; pass < 100 && !drawnAt.count(&Active(w)); ++pass) QApplication::processEvents();
  EXPECT_EQ(drawnAt[&Active(w)], Active(w).picWhse->size()) << "restored";
  // The one left takes the whole work area when the other, maximised, closes.
  active->showMaximized();
  QApplication::processEvents();
  Active(w).State().SaveChangesRequired = false;
  ASSERT_TRUE(Active(w).CloseWindow());
  redrawnToFit("closed the other");
}

// The read-outs speak of the active project alone: another project window becoming active, or
// the active one closing, empties them.
TEST_F(ViewCommandsTest, ReadOutsEmptyWhenTheActiveProjectChanges) {
  frmMain& w = WithProjects(2);
  const auto readOuts = [&] { return w.txtWhatIsIt->text().toStdString() + "|" + w.txtCoordinates->text().toStdString(); };
  w.SetWhatIsIt("Aisle 3 (10')");
  w.SetCoordinates("12' 6\"");
  QMdiSubWindow* first = w.mdiArea->subWindowList(QMdiArea::CreationOrder).front();
  w.mdiArea->setActiveSubWindow(first);
  EXPECT_EQ(readOuts(), "|");
  w.SetWhatIsIt("Flue 2 (3.500)");
  w.SetCoordinates("4.000");
  Active(w).State().SaveChangesRequired = false;
  ASSERT_TRUE(Active(w).CloseWindow());
  EXPECT_EQ(readOuts(), "|");
}

// The co-ordinates and the bill show the active project's segments as it posts them; the
// report window goes when it is closed.
TEST_F(ViewCommandsTest, ReportsOfTheActiveProject) {
  frmMain& w = WithProjects(2);
  const size_t editorsShown = Dialogs().modalWindows().size();
  Active(w).RedrawProjectView(0, false);
  const ProjectWindowState& state = Active(w).State();
  for (QAction* item : {w.MenuItem("mnuViewCoordinates"), w.MenuItem("mnuViewBOM")}) {
    AreaSegments.clear();
    Dialogs().ExpectModal(
        [&](QWidget& shown) {
          auto& stats = dynamic_cast<frmStats&>(shown);
          EXPECT_EQ(stats.FormType, item == w.MenuItem("mnuViewCoordinates") ? "COORD" : "BOM");
          EXPECT_EQ(stats.MaxRows, state.SegmentCount);
          EXPECT_EQ(AreaSegments, state.SegmentTable);
          return 0;
        },
        "frmStats");
    item->trigger();
  }
  Dialogs().ExpectModal([](QWidget& shown) { return dynamic_cast<frmStats&>(shown).FormType == "STATS" ? 0 : 1; },
                        "frmStats");
  w.tbToolBar_ButtonClick("Notes");
  EXPECT_EQ(Dialogs().modalWindows().size() - editorsShown, 3u);
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<frmStats*>(top), nullptr);
}

}  // namespace
}  // namespace bym::test
