// The layout edited with the mouse in a project window of the main window: the segment named
// under a press, the Adjust pop-up of each kind with each answer, a rack row dragged with Shift,
// panning, and the counts that follow, on the project of the built-in defaults (feet and inches:
// aisles of 8', flues of 8", rows of 3' 6", rack first). Expected layouts come from the engine
// run on the edited lists, never from numbers copied from a run.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <optional>

#include "platform/dialogs.h"
#include "project/layoutengine.h"
#include "project/projectfile.h"
#include "tests/mainwindow/mainwindowfixture.h"
#include "views/layoutediting.h"

namespace bym::test {
namespace {

class MouseEditingTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedSecondRun();
    path = MakeTempFolder("mouse") + "/Default.bym";
  }

  frmProject& OpenDefaultProject(bool metric = false) { return MainWindowTest::OpenDefaultProject(path, metric); }

  ProjectRecord& Record(frmProject& window) { return ProjectRecords.at(static_cast<size_t>(window.State().MDINumber)); }

  // The first segment of a kind and number in the window's last layout.
  static int16_t Find(const ProjectWindowState& s, char kind, int16_t index) {
    for (int16_t i = 1; i <= s.SegmentCount; ++i) {
      if (s.SegmentTable[static_cast<size_t>(i)].Kind == kind && s.SegmentTable[static_cast<size_t>(i)].Index == index) return i;
    }
    ADD_FAILURE() << "no segment " << kind << index;
    return 0;
  }

  // The picture point (pixels) one metre into the area's width and `depth` metres down the plan.
  static QPointF PlanPoint(frmProject& window, double depth) {
    const double tpp = window.Picture().TwipsPerPixelX();
    const ProjectPicture& frame = window.Drawing();
    return {(frame.OriginX + 1.0 * frame.DrawScale) / tpp, (frame.OriginY + depth * frame.DrawScale) / tpp};
  }
  static QPointF Middle(frmProject& window, int16_t segment) {
    const LayoutSegment& s = window.State().SegmentTable.at(static_cast<size_t>(segment));
    return PlanPoint(window, (s.Start + s.End) / 2.0);
  }

  static void Send(frmProject& window, QEvent::Type type, Qt::MouseButton button, QPointF at,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButtons held = Qt::NoButton) {
    const QPointF global = window.picWhse->mapToGlobal(at);
    QMouseEvent event(type, at, global, button, held, modifiers);
    QApplication::sendEvent(window.picWhse, &event);
  }
  static void Click(frmProject& window, Qt::MouseButton button, QPointF at, Qt::KeyboardModifiers modifiers = {}) {
    Send(window, QEvent::MouseButtonPress, button, at, modifiers, button);
    Send(window, QEvent::MouseButtonRelease, button, at, modifiers);
  }
  // A right click whose pop-up takes the release, as a real menu does.
  static void RightClick(frmProject& window, QPointF at) { Send(window, QEvent::MouseButtonPress, Qt::RightButton, at, {}, Qt::RightButton); }

  std::string WhatIsIt() { return main->txtWhatIsIt->text().toStdString(); }

  // The engine's layout and results of the default project with the window's present lists.
  struct Expected {
    std::vector<LayoutSegment> segments;
    std::array<double, 101> results;
  };
  static Expected EngineLayout(const ProjectRecord& record, const ProjectWindowState& lists) {
    ProjectRecord copy = record;
    ProjectWindowState state = lists;
    state.SegmentTable.assign(lists.SegmentTable.size(), LayoutSegment{});
    Recalculate(copy, state, true);
    return {{state.SegmentTable.begin(), state.SegmentTable.begin() + state.SegmentCount + 1}, copy.Results};
  }
  static std::vector<LayoutSegment> Layout(const ProjectWindowState& s) {
    return {s.SegmentTable.begin(), s.SegmentTable.begin() + s.SegmentCount + 1};
  }

  std::string path;
};

TEST_F(MouseEditingTest, APressNamesTheSegmentUnderIt) {
  frmProject& window = OpenDefaultProject();
  const ProjectWindowState& s = window.State();
  ASSERT_EQ(s.SegmentTable[1].Kind, '1');  // rack first

  const struct {
    char kind;
    int16_t index;
    const char* text;
  } cases[] = {
      {'1', 1, "1/2 Flue 1 (4\")"},
      {'R', 1, "Rack Row 1 (3' 6\")"},
      {'A', 1, "Aisle 1 (8')"},
      {'F', 2, "Flue 2 (8\")"},
      {'R', 4, "Rack Row 4 (3' 6\")"},
  };
  for (const auto& c : cases) {
    Click(window, Qt::LeftButton, Middle(window, Find(s, c.kind, c.index)));
    EXPECT_EQ(WhatIsIt(), c.text);
    EXPECT_FALSE(s.IsBusy);
  }
  // The depth left over: nothing named, no pop-up.
  const double beyond = s.SegmentTable[static_cast<size_t>(s.SegmentCount)].End + 0.5;
  Click(window, Qt::RightButton, PlanPoint(window, beyond));
  EXPECT_EQ(WhatIsIt(), "");
  EXPECT_TRUE(Dialogs().popupMenus().empty());
  EXPECT_FALSE(s.IsBusy);
  EXPECT_FALSE(s.SaveChangesRequired);

  // Moving the pointer shows its place; with Shift the distance from the press.
  Send(window, QEvent::MouseMove, Qt::NoButton, PlanPoint(window, 4.0));
  // 1 m is 3' 3.4", 4 m is 13' 1.5", each to the whole inch.
  EXPECT_EQ(main->txtCoordinates->text().toStdString(), "3' 3\",  13' 1\"");
}

TEST_F(MouseEditingTest, TheAislePopUpWithEachAnswer) {
  frmProject& window = OpenDefaultProject();
  ProjectWindowState& s = window.State();
  const int16_t aisle = Find(s, 'A', 1);
  const ProjectWindowState untouched = s;

  // Closed without a choice: nothing changes, nothing is marked, the window is free again.
  Dialogs().ExpectPopupMenu(std::nullopt, "mnuAdjust");
  RightClick(window, Middle(window, aisle));
  ASSERT_EQ(Dialogs().popupMenus().size(), 1u);
  EXPECT_EQ(Dialogs().popupMenus()[0], (std::vector<std::string>{"Adjust Aisle 1 (8')"}));
  EXPECT_EQ(s.AisleWidths, untouched.AisleWidths);
  EXPECT_FALSE(s.SaveChangesRequired);
  EXPECT_FALSE(s.IsBusy);
  EXPECT_EQ(WhatIsIt(), "Aisle 1 (8')");

  // Cancel, an empty answer, text that is no length and a negative width change nothing (the
  // last two are asked for again, and that box is cancelled).
  const struct {
    std::optional<std::string> typed;
    const char* message;
  } keeps[] = {{std::nullopt, nullptr}, {"", nullptr}, {"wide", "feet and inches"}, {"-2'", "less than 0"}};
  for (const auto& k : keeps) {
    Dialogs().ExpectPopupMenu("Adjust Aisle 1 (8')", "mnuAdjust");
    Dialogs().ExpectInputBox(k.typed, "Enter the new depth");
    if (k.message) {
      Dialogs().ExpectMessageBox(plat::vbOK, k.message);
      Dialogs().ExpectInputBox(std::nullopt, "Enter the new depth");
    }
    RightClick(window, Middle(window, aisle));
    EXPECT_EQ(s.AisleWidths, untouched.AisleWidths);
    EXPECT_FALSE(s.SaveChangesRequired);
    EXPECT_FALSE(s.IsBusy);
  }
  ASSERT_FALSE(Dialogs().inputBoxes().empty());
  const plat::InputBoxCall& asked = Dialogs().inputBoxes().back();
  EXPECT_EQ(asked.title, "Adjust Aisle 1 (8')");
  EXPECT_EQ(asked.defaultText, "-2'");  // asked again with the refused text
  EXPECT_EQ(Dialogs().inputBoxes().end()[-2].defaultText, "8'");

  // 10' 6": the aisle widens, the layout behind it moves, the project is changed.
  Dialogs().ExpectPopupMenu("Adjust Aisle 1 (8')", "mnuAdjust");
  Dialogs().ExpectInputBox(std::string("10' 6\""), "Enter the new depth");
  RightClick(window, Middle(window, aisle));
  EXPECT_NEAR(s.AisleWidths[1], 126 * 0.0254, 1e-6);
  EXPECT_TRUE(s.SaveChangesRequired);
  EXPECT_FALSE(s.IsBusy);
  EXPECT_EQ(s.RecalculateRequired, kResultsCurrent);
  EXPECT_EQ(WhatIsIt(), "");
  EXPECT_EQ(Layout(s), EngineLayout(Record(window), s).segments);
  EXPECT_NEAR(s.SegmentTable[static_cast<size_t>(aisle)].End - s.SegmentTable[static_cast<size_t>(aisle)].Start,
              126 * 0.0254, 1e-5);

  // 0 is a width: an aisle of no depth.
  Dialogs().ExpectPopupMenu("Adjust Aisle 1 (10' 6\")", "mnuAdjust");
  Dialogs().ExpectInputBox(std::string("0"), "Enter the new depth");
  RightClick(window, Middle(window, aisle));
  EXPECT_EQ(s.AisleWidths[1], 0.0f);
  EXPECT_EQ(Dialogs().pending(), 0u);
}

TEST_F(MouseEditingTest, TheFluePopUpInMetres) {
  frmProject& window = OpenDefaultProject(true);
  ProjectWindowState& s = window.State();
  const int16_t flue = Find(s, 'F', 2);
  Dialogs().ExpectPopupMenu("Adjust Flue 2 (0.203)", "mnuAdjust");
  Dialogs().ExpectInputBox(std::string("0.3"), "Enter the new depth");
  RightClick(window, Middle(window, flue));
  EXPECT_NEAR(s.FlueWidths[2], 0.3f, 1e-7);
  ASSERT_EQ(Dialogs().inputBoxes().size(), 1u);
  EXPECT_EQ(Dialogs().inputBoxes().back().defaultText, "0.203");
  // The half flue before the first row is a flue too.
  Dialogs().ExpectPopupMenu("Adjust Flue 1 (0.102)", "mnuAdjust");
  Dialogs().ExpectInputBox(std::string("0.2"), "Enter the new depth");
  RightClick(window, Middle(window, 1));
  EXPECT_NEAR(s.FlueWidths[1], 0.2f, 1e-7);
  EXPECT_TRUE(s.SaveChangesRequired);
  EXPECT_EQ(Layout(s), EngineLayout(Record(window), s).segments);
}

TEST_F(MouseEditingTest, DeletingAndRestoringRowsAndTheCountsThatFollow) {
  frmProject& window = OpenDefaultProject();
  ProjectWindowState& s = window.State();
  using namespace ResultIndex;
  const std::array<double, 101> before = Record(window).Results;

  Dialogs().ExpectPopupMenu("Delete Rack Row 3", "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 3)));
  EXPECT_TRUE(s.RowDeleted[3]);
  EXPECT_TRUE(s.SaveChangesRequired);
  EXPECT_FALSE(s.IsBusy);
  EXPECT_EQ(WhatIsIt(), "Rack Row 3 (3' 6\")");  // the row's text stays
  const Expected deleted = EngineLayout(Record(window), s);
  EXPECT_EQ(Layout(s), deleted.segments);
  EXPECT_EQ(Record(window).Results, deleted.results);
  EXPECT_EQ(Record(window).Results[DeletedRows], before[DeletedRows] + 1);
  EXPECT_LT(Record(window).Results[TotalPositions], before[TotalPositions]);
  // The status bar follows.
  EXPECT_EQ(main->Panels[1]->text().toStdString(),
            "Rack Rows " + std::to_string(static_cast<int>(before[RackRows] - before[DeletedRows]) - 1));

  // Row 6 deleted too; a right click on row 5 offers both restores in order.
  Dialogs().ExpectPopupMenu("Delete Rack Row 6", "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 6)));
  Dialogs().ExpectPopupMenu("Restore Rack Row 6", "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 5)));
  EXPECT_EQ(Dialogs().popupMenus().back(),
            (std::vector<std::string>{"Delete Rack Row 5", "-", "Restore Rack Row 3", "Restore Rack Row 6"}));
  EXPECT_FALSE(s.RowDeleted[6]);
  EXPECT_TRUE(s.RowDeleted[3]);
  EXPECT_FALSE(s.RowDeleted[5]);
  // After the pop-up the menu holds its first item alone.
  EXPECT_EQ(main->mnuAdjust()->actions().size(), 1);

  // Dismissed: nothing; then restore row 3 and the counts are those of the start.
  s.SaveChangesRequired = false;
  Dialogs().ExpectPopupMenu(std::nullopt, "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 1)));
  EXPECT_FALSE(s.SaveChangesRequired);
  EXPECT_TRUE(s.RowDeleted[3]);
  Dialogs().ExpectPopupMenu("Restore Rack Row 3", "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 1)));
  EXPECT_FALSE(s.RowDeleted[3]);
  EXPECT_EQ(Record(window).Results, before);

  // The edited project saved and read back gives the same layout.
  Dialogs().ExpectPopupMenu("Delete Rack Row 2", "mnuAdjust");
  RightClick(window, Middle(window, Find(s, 'R', 2)));
  s.AisleWidths[2] = 3.5f;
  s.RecalculateRequired = kRecalculate;
  window.RedrawProjectView(0, false);
  ASSERT_TRUE(window.SaveFile());
  ProjectRecord reread;
  ProjectWindowState rereadWindow;
  rereadWindow.FileName = path;
  std::string caption;
  ASSERT_TRUE(LoadFile(reread, rereadWindow, caption));
  Recalculate(reread, rereadWindow, true);
  EXPECT_EQ(Layout(rereadWindow), Layout(s));
  EXPECT_EQ(Dialogs().pending(), 0u);
}

// A Shift-drag of a rack row widens the aisle or flue before it by the distance dragged, snapped
// to the unit step, and the row and everything behind it move by that much.
TEST_F(MouseEditingTest, ShiftDragOfARowSnapsInBothUnitSystems) {
  for (const bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "metric" : "feet and inches");
    frmProject& window = OpenDefaultProject(metric);
    ProjectWindowState& s = window.State();
    const int16_t row = Find(s, 'R', 2);  // behind aisle 1
    const float rowStart = s.SegmentTable[static_cast<size_t>(row)].Start;
    const double scale = window.Drawing().DrawScale;
    const double tpp = window.Picture().TwipsPerPixelX();
    const QPointF from = Middle(window, row);
    // About 1.3 m: an odd number of pixels, well away from a half step.
    const double pixels = std::round(1.3 * scale / tpp) + 0.37;
    const QPointF to(from.x(), from.y() + pixels);
    const double dragged = pixels * tpp / scale;
    const double snapped = metric ? std::round(dragged * 1000) / 1000 : std::round(dragged / 0.0254) * 0.0254;

    Send(window, QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::ShiftModifier, Qt::LeftButton);
    EXPECT_TRUE(window.Mouse.IsDraggingRow);
    Send(window, QEvent::MouseMove, Qt::NoButton, to, Qt::ShiftModifier, Qt::LeftButton);
    // The band follows the pointer: the row's rectangle moved down by the distance.
    EXPECT_NEAR(window.Mouse.BandRect.Y1 - window.Mouse.DragRect.Y1, pixels * tpp, 1e-2);
    Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, to, Qt::ShiftModifier);

    EXPECT_NEAR(s.AisleWidths[1], 96 * 0.0254 + snapped, 1e-5);
    EXPECT_NEAR(s.SegmentTable[static_cast<size_t>(row)].Start, rowStart + snapped, 1e-4);
    EXPECT_TRUE(s.SaveChangesRequired);
    EXPECT_FALSE(s.IsBusy);
    EXPECT_FALSE(window.Mouse.IsDraggingRow);
    EXPECT_EQ(Layout(s), EngineLayout(Record(window), s).segments);

    // Released where it was pressed: nothing changes.
    const std::vector<float> widths = s.AisleWidths;
    s.SaveChangesRequired = false;
    Send(window, QEvent::MouseButtonPress, Qt::LeftButton, from, Qt::ShiftModifier, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, from, Qt::ShiftModifier);
    EXPECT_EQ(s.AisleWidths, widths);
    EXPECT_FALSE(s.SaveChangesRequired);

    // A Shift-drag that starts on the half flue, not on a row, changes nothing.
    Send(window, QEvent::MouseButtonPress, Qt::LeftButton, Middle(window, 1), Qt::ShiftModifier, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, to, Qt::ShiftModifier);
    EXPECT_EQ(s.AisleWidths, widths);
    EXPECT_FALSE(s.SaveChangesRequired);

    s.SaveChangesRequired = false;
    main->close();
    main.reset();
    MainWindow = nullptr;
  }
}

TEST_F(MouseEditingTest, ALeftDragPansAndOtherViewsEditNothing) {
  frmProject& window = OpenDefaultProject();
  ProjectWindowState& s = window.State();
  const float left = window.Picture().Left();
  const float top = window.Picture().Top();
  const int barH = window.HScroll1->value();
  const int barV = window.VScroll1->value();
  const double tpp = window.Picture().TwipsPerPixelX();
  Send(window, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(200, 150), {}, Qt::LeftButton);
  Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(170, 190));
  EXPECT_NEAR(window.Picture().Left(), left - 30 * tpp, 1e-3);
  EXPECT_NEAR(window.Picture().Top(), top + 40 * tpp, 1e-3);
  // The bars match the picture's place, -(left / width) x 1000, unless that is out of their
  // range, which they refuse.
  auto expectBar = [](QScrollBar* bar, double value, int before) {
    if (value >= -10 && value <= 1000) EXPECT_EQ(bar->value(), std::lrint(value));
    else EXPECT_EQ(bar->value(), before);
  };
  expectBar(window.HScroll1, -(window.Picture().Left() / window.Picture().Width()) * 1000, barH);
  expectBar(window.VScroll1, -(window.Picture().Top() / window.Picture().Height()) * 1000, barV);
  EXPECT_FALSE(s.IsBusy);

  // The front view: no segment, no pop-up, a left drag still pans, the release frees the window.
  window.RedrawProjectView(2, false);
  RightClick(window, QPointF(200, 150));
  EXPECT_EQ(WhatIsIt(), "");
  EXPECT_TRUE(Dialogs().popupMenus().empty());
  EXPECT_TRUE(s.IsBusy);
  Send(window, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(200, 150));
  EXPECT_FALSE(s.IsBusy);
  const float frontLeft = window.Picture().Left();
  Send(window, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(200, 150), {}, Qt::LeftButton);
  Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(210, 150));
  EXPECT_NEAR(window.Picture().Left(), frontLeft + 10 * tpp, 1e-3);
  EXPECT_FALSE(s.SaveChangesRequired);

  // A release whose press was refused (busy window) moves nothing.
  s.IsBusy = true;
  const float busyLeft = window.Picture().Left();
  Send(window, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(200, 150), {}, Qt::LeftButton);
  s.IsBusy = false;
  Send(window, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(300, 150));
  EXPECT_EQ(window.Picture().Left(), busyLeft);
}

// The end view shows the segments across the depth from left to right: a press there names the
// segment under it and a right click on a row opens its pop-up.
TEST_F(MouseEditingTest, TheEndViewIsEditedAcrossItsWidth) {
  frmProject& window = OpenDefaultProject();
  ProjectWindowState& s = window.State();
  window.RedrawProjectView(3, false);
  const ProjectPicture& frame = window.Drawing();
  const double tpp = window.Picture().TwipsPerPixelX();
  auto at = [&](int16_t segment) {
    const LayoutSegment& g = s.SegmentTable.at(static_cast<size_t>(segment));
    return QPointF((frame.OriginX + (g.Start + g.End) / 2.0 * frame.DrawScale) / tpp,
                   (frame.OriginY + frame.DrawHeight / 2.0) / tpp);
  };
  Click(window, Qt::LeftButton, at(Find(s, 'A', 2)));
  EXPECT_EQ(WhatIsIt(), "Aisle 2 (8')");
  Dialogs().ExpectPopupMenu("Delete Rack Row 4", "mnuAdjust");
  RightClick(window, at(Find(s, 'R', 4)));
  EXPECT_TRUE(s.RowDeleted[4]);
  EXPECT_EQ(s.CurrentView, 3);
  EXPECT_FALSE(s.IsBusy);
}

}  // namespace
}  // namespace bym::test
