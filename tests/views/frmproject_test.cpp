// The project window: redraw rules, sizing, scroll bars, keys, wheel, double click, closing,
// activation and the status bar read-out.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

#include "core/modulestate.h"
#include "core/ui/wheelhook.h"
#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "platform/keycodes.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"
#include "records/builtindefaults.h"
#include "views/frmproject.h"

namespace bym {
namespace {

// Sets the picture's position directly, without the scroll bars, so a test can see where a zoom or
// Home moves it from.
void Move(frmProject& window, float left, float top) {
  window.Picture().SetLeft(left);
  window.Picture().SetTop(top);
}

class ProjectWindowTest : public ::testing::Test {
protected:
  // Panel texts and coordinates are set to known strings so each test can tell which ones the
  // window rewrites or clears.
  void SetUp() override {
    ProjectRecords.assign(2, ProjectRecord{});
    ApplyBuiltInDefaultFields(ProjectRecords[1]);
    ApplyBuiltInDefaultParams(ProjectRecords[1]);
    main.window = &mainWidget;
    main.panels = {"Total Loads", "Rack Rows", "Loads High", "Unused Depth", "Unused Width", "Equipment Type"};
    main.coordinates = "unchanged";
    MainWindow = &main;
    OutputBusy = false;
    window = std::make_unique<frmProject>(1, "");
    window->resize(600, 400);
    main.active = window.get();
    views.clear();
    // The drawer only records the view numbers it is asked for, so tests see which views are drawn
    // without painting anything.
    frmProject::SetViewDrawer([this](frmProject&, int32_t view, bool&) { views.push_back(view); });
  }
  void TearDown() override {
    // The static drawer holds a lambda that captures this fixture, so it is removed before the
    // fixture goes away.
    frmProject::SetViewDrawer(nullptr);
    window.reset();
    MainWindow = nullptr;
  }
  ProjectWindowState& State() { return window->State(); }

  QWidget mainWidget;
  test::FakeMainWindow main;
  std::unique_ptr<frmProject> window;
  std::vector<int32_t> views;
};

TEST_F(ProjectWindowTest, LoadSetsZoomAndTheListsOfANewProject) {
  EXPECT_EQ(State().ZoomFactor, 1.0f);
  EXPECT_EQ(State().AisleWidths.size(), 1u);
  EXPECT_EQ(State().RowDeleted.size(), 1u);
  EXPECT_EQ(State().RecalculateRequired, kNeverComputed);
  EXPECT_EQ(State().CurrentView, 0);
  EXPECT_EQ(window->picWhse->objectName(), "picWhse");
  // These are the scroll ranges before the first redraw; the redraw in GoHomeAndZoomSizeThePicture
  // changes the maximum to 1000.
  EXPECT_EQ(window->HScroll1->minimum(), -10);
  EXPECT_EQ(window->HScroll1->maximum(), 100);
  EXPECT_EQ(window->VScroll1->pageStep(), 5);
}

TEST_F(ProjectWindowTest, RedrawRecalculatesOnlyWhenAskedAndDrawsTheCurrentView) {
  // View 0 asks for the current view; a new window has none yet, so plan view 1 is drawn, and the
  // first redraw computes the results.
  window->RedrawProjectView(0, false);
  EXPECT_EQ(State().CurrentView, 1);
  EXPECT_EQ(State().RecalculateRequired, kResultsCurrent);
  EXPECT_EQ(views, (std::vector<int32_t>{1}));
  EXPECT_FALSE(State().IsBusy);

  // Current results and no clearing: the status bar is not rewritten by a recalculation.
  main.panels[0] = "marker";
  window->RedrawProjectView(3, false);
  EXPECT_EQ(main.panels[0], "marker");
  EXPECT_EQ(State().CurrentView, 3);

  // Clearing custom values recalculates once and empties the lists.
  State().AisleWidths = {0, 2.5f, -1};
  State().ClearCustomValues = true;
  window->RedrawProjectView(0, false);
  EXPECT_FALSE(State().ClearCustomValues);
  for (size_t k = 1; k < State().AisleWidths.size(); ++k) EXPECT_EQ(State().AisleWidths[k], -1.0f) << k;
  EXPECT_EQ(State().RecalculateRequired, kResultsCurrent);
  // A recalculation writes the usable positions of the default project into panel 0.
  EXPECT_EQ(main.panels[0], "Usable Positions 1,928");

  // View 5 recalculates when needed and draws nothing.
  window->RedrawProjectView(5, false);
  EXPECT_EQ(State().CurrentView, 5);
  // The second 3 comes from the view-0 redraw of the current view 3; view 5 added nothing to the
  // list.
  EXPECT_EQ(views, (std::vector<int32_t>{1, 3, 3}));

  // A redraw asked for while busy is dropped.
  State().IsBusy = true;
  // The request is dropped entirely, so CurrentView stays 5.
  window->RedrawProjectView(2, false);
  EXPECT_EQ(State().CurrentView, 5);
  State().IsBusy = false;
}

TEST_F(ProjectWindowTest, GoHomeAndZoomSizeThePicture) {
  // The picture is moved far off first so the reset to (1, 1) made by GoHome can be seen.
  Move(*window, -500, -700);
  State().GoHome = true;
  window->RedrawProjectView(0, false);
  EXPECT_FALSE(State().GoHome);
  EXPECT_EQ(window->Picture().Left(), 1.0f);
  EXPECT_EQ(window->Picture().Top(), 1.0f);
  const float w = window->ScaleWidth(), h = window->ScaleHeight();
  // At zoom 1 the picture is 98% of the window, so it fits and the horizontal bar stays hidden.
  EXPECT_FLOAT_EQ(window->Picture().Width(), w * 0.98f);
  EXPECT_FLOAT_EQ(window->Picture().Height(), h * 0.98f);
  EXPECT_FALSE(window->HScroll1->isVisibleTo(window.get()));
  EXPECT_EQ(window->HScroll1->maximum(), 1000);
  EXPECT_EQ(window->HScroll1->singleStep(), 10);
  EXPECT_EQ(window->HScroll1->pageStep(), 100);

  // At zoom 1.1 the picture is wider and taller than the window, so both bars are shown.
  State().ZoomFactor = 1.1f;
  window->RedrawProjectView(0, false);
  EXPECT_FLOAT_EQ(window->Picture().Width(), w * 1.1f);
  EXPECT_TRUE(window->HScroll1->isVisibleTo(window.get()));
  EXPECT_TRUE(window->VScroll1->isVisibleTo(window.get()));
}

TEST_F(ProjectWindowTest, ScrollBarsMoveThePictureAndRefuseStepsOutOfRange) {
  State().ZoomFactor = 2;
  window->RedrawProjectView(0, false);
  const float width = window->Picture().Width();
  struct Case {
    int start;
    int key;
    int shift;
    int expected;
  };
  // An arrow key steps 10 and Ctrl with an arrow steps 100; a step past 1000 or below -10 leaves
  // the value where it was.
  const Case cases[] = {
      {995, plat::vk::Right, 0, 995},   // 1005 is refused, not clamped
      {0, plat::vk::Right, 0, 10},      {0, plat::vk::Right, plat::CtrlMask, 100},
      {0, plat::vk::Left, 0, -10},      {-10, plat::vk::Left, 0, -10},
  };
  for (const Case& c : cases) {
    window->HScroll1->setValue(c.start);
    EXPECT_TRUE(window->Form_KeyDown(c.key, c.shift));
    EXPECT_EQ(window->HScroll1->value(), c.expected) << c.start << " key " << c.key;
    // The left edge follows the bar as a fraction of the picture width: a value of 10 puts it at
    // -0.01 × width.
    EXPECT_FLOAT_EQ(window->Picture().Left(), -(c.expected / 1000.0f) * width);
  }
  // PageUp and PageDown step 100 with or without Shift; Ctrl+Down from 990 would reach 1090 and is
  // refused.
  const Case vertical[] = {
      {-10, plat::vk::Up, 0, -10},
      {-10, plat::vk::Down, plat::CtrlMask, 90},
      {990, plat::vk::Down, plat::CtrlMask, 990},
      {500, plat::vk::PageUp, plat::ShiftMask, 400},
      {500, plat::vk::PageDown, 0, 600},
  };
  for (const Case& c : vertical) {
    window->VScroll1->setValue(c.start);
    EXPECT_TRUE(window->Form_KeyDown(c.key, c.shift));
    EXPECT_EQ(window->VScroll1->value(), c.expected) << c.start << " key " << c.key;
  }
  // While busy a bar's change does not move the picture.
  const float top = window->Picture().Top();
  State().IsBusy = true;
  window->VScroll1->setValue(0);
  EXPECT_EQ(window->Picture().Top(), top);
  State().IsBusy = false;
  // Other keys pass on.
  EXPECT_FALSE(window->Form_KeyDown(65, 0));
}

TEST_F(ProjectWindowTest, ZoomKeysHomeAndF4) {
  window->RedrawProjectView(0, false);
  struct Case {
    float start;
    int key;
    int shift;
    float expected;
  };
  // With Ctrl, each zoom key steps 0.1, and no step goes above 10 or below 0.1; without Ctrl the
  // zoom is unchanged.
  const Case cases[] = {
      {1.0f, plat::vk::Add, plat::CtrlMask, 1.1f},  {10.0f, plat::vk::Add, plat::CtrlMask, 10.0f},
      {0.1f, plat::vk::Subtract, plat::CtrlMask, 0.1f}, {1.0f, plat::vk::Subtract, plat::CtrlMask, 0.9f},
      {1.0f, plat::vk::Add, 0, 1.0f},
  };
  for (const Case& c : cases) {
    State().ZoomFactor = c.start;
    EXPECT_FALSE(window->Form_KeyDown(c.key, c.shift));
    EXPECT_FLOAT_EQ(State().ZoomFactor, c.expected) << c.start;
    EXPECT_FALSE(State().IsBusy);
  }
  // A picture at 0, 0 stays there: a pending position of 0 is not applied.
  Move(*window, 0, 0);
  window->Form_KeyDown(plat::vk::Add, plat::CtrlMask);
  EXPECT_EQ(window->Picture().Left(), 0.0f);
  Move(*window, -1000, -2000);
  window->Form_KeyDown(plat::vk::Add, plat::CtrlMask);
  // One more zoom step moves the picture from (-1000, -2000) to (-1100, -2200), while the picture
  // left at (0, 0) stayed there.
  EXPECT_FLOAT_EQ(window->Picture().Left(), -1100.0f);
  EXPECT_FLOAT_EQ(window->Picture().Top(), -2200.0f);

  window->HScroll1->setValue(300);
  window->Form_KeyDown(plat::vk::Home, 0);
  EXPECT_EQ(window->Picture().Left(), 0.0f);
  EXPECT_EQ(window->Picture().Top(), 0.0f);
  // Home moves the picture to (0, 0) but leaves the bar at 300.
  EXPECT_EQ(window->HScroll1->value(), 300);

  EXPECT_FALSE(window->Form_KeyDown(plat::vk::F4, 0));
  // F4 asks the main window to show the editor for project 1.
  EXPECT_EQ(main.editorShownFor, (std::vector<int32_t>{1}));
  // Plus maps to the Add key only with the keypad modifier; Ctrl and Shift together give the bits
  // 3.
  EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Plus, Qt::KeypadModifier), plat::vk::Add);
  EXPECT_EQ(plat::VirtualKeyFromQt(Qt::Key_Plus, Qt::NoModifier), 0);
  EXPECT_EQ(plat::ShiftBitsFromQt(Qt::ControlModifier | Qt::ShiftModifier), 3);
}

// The keys as the keyboard sends them: Ctrl with the keypad's plus and minus, and on a keyboard
// without a keypad with the main row's plus (shifted "="), its unshifted "=" and minus.
TEST_F(ProjectWindowTest, ZoomKeysOfTheKeypadAndOfTheMainRow) {
  window->RedrawProjectView(0, false);
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, keypad = Qt::KeypadModifier;
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    float zoom;  // from 1
  } cases[] = {
      {"Ctrl+keypad plus", Qt::Key_Plus, ctrl | keypad, 1.1f},
      {"Ctrl+keypad minus", Qt::Key_Minus, ctrl | keypad, 0.9f},
      {"Ctrl+plus", Qt::Key_Plus, ctrl | Qt::ShiftModifier, 1.1f},
      {"Ctrl+equal", Qt::Key_Equal, ctrl, 1.1f},
      {"Ctrl+minus", Qt::Key_Minus, ctrl, 0.9f},
      {"keypad plus", Qt::Key_Plus, keypad, 1.0f},
      {"keypad minus", Qt::Key_Minus, keypad, 1.0f},
      {"plus", Qt::Key_Plus, Qt::ShiftModifier, 1.0f},
      {"equal", Qt::Key_Equal, Qt::NoModifier, 1.0f},
      {"minus", Qt::Key_Minus, Qt::NoModifier, 1.0f},
      {"Ctrl+keypad equal", Qt::Key_Equal, ctrl | keypad, 1.0f},
  };
  for (const auto& c : cases) {
    // Every case starts from zoom 1 with an empty view list, so exactly one view is drawn when the
    // zoom changed and none when it did not.
    State().ZoomFactor = 1;
    views.clear();
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    // The key press is sent as a Qt event, so it goes through the window's key handling and the
    // mapping from Qt keys.
    QApplication::sendEvent(window.get(), &press);
    EXPECT_FLOAT_EQ(State().ZoomFactor, c.zoom) << c.name;
    // A zoom redraws the view at its new size.
    EXPECT_EQ(views.size(), c.zoom != 1.0f ? 1u : 0u) << c.name;
  }
}

TEST_F(ProjectWindowTest, DoubleClickOpensTheEditorUnlessBusy) {
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // Either the global OutputBusy or the window's IsBusy stops the double click; only the third
  // click, with both off, opens the editor.
  OutputBusy = true;
  QApplication::sendEvent(window->picWhse, &click);
  OutputBusy = false;
  State().IsBusy = true;
  QApplication::sendEvent(window->picWhse, &click);
  State().IsBusy = false;
  EXPECT_TRUE(main.editorShownFor.empty());
  QApplication::sendEvent(window->picWhse, &click);
  EXPECT_EQ(main.editorShownFor, (std::vector<int32_t>{1}));
}

TEST_F(ProjectWindowTest, WheelReachesTheActiveWindowThroughTheHook) {
  window->RedrawProjectView(0, false);
  // Activation clears the coordinates read-out and lets wheel events through to this window;
  // Form_Deactivate stops them.
  window->Form_Activate();
  EXPECT_EQ(main.coordinates, "");
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(3, 3), QPointF(3, 3), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &e);
  };
  window->VScroll1->setValue(0);
  // One notch down (-120) steps the vertical bar by 10, except in developer mode, where it stays
  // at 0.
  wheel(-120);
  EXPECT_EQ(window->VScroll1->value(), DeveloperMode ? 0 : 10);
  wheel(240);
  EXPECT_EQ(window->VScroll1->value(), 0);
  window->VScroll1->setValue(-10);
  wheel(120);  // refused: below Min
  EXPECT_EQ(window->VScroll1->value(), -10);
  window->Form_Deactivate();
  wheel(-120);
  // After deactivation the wheel no longer moves the bar.
  EXPECT_EQ(window->VScroll1->value(), -10);
}

TEST_F(ProjectWindowTest, ActivationSetsTheUnitsBeforeTheReadOut) {
  ProjectRecord& r = ProjectRecords[1];
  r.Metric = -1;
  r.Results[ResultIndex::TotalPositions] = 12400;
  r.Results[ResultIndex::PositionsLostToColumns] = 55;
  r.Results[ResultIndex::RackRows] = 12;
  r.Results[ResultIndex::DeletedRows] = 1;
  r.Results[ResultIndex::LoadsHigh] = 5;
  r.Results[ResultIndex::UnusedDepth] = 1.2192;
  r.Results[ResultIndex::UnusedWidth] = 0.5;
  ActiveMetric = false;
  main.panels[5] = "Other project's truck";
  window->Form_Activate();
  EXPECT_TRUE(ActiveMetric);
  // Usable positions are the total less the positions lost to columns: 12400 - 55 = 12,345.
  EXPECT_EQ(main.panels[0], "Usable Positions 12,345");
  // Rack rows less deleted rows: 12 - 1 = 11.
  EXPECT_EQ(main.panels[1], "Rack Rows 11");
  EXPECT_EQ(main.panels[2], "Loads High 5");
  EXPECT_EQ(main.panels[3], "Unused Depth 1.219");
  EXPECT_EQ(main.panels[4], "Unused Width 0.500");
  // No equipment type: the panel goes on naming the type of the project shown before.
  EXPECT_EQ(main.panels[5], "Other project's truck");

  r.Metric = 0;
  window->Form_Activate();
  EXPECT_FALSE(ActiveMetric);
  // 1.2192 m is exactly 48 inches, so in feet the read-out is 4'.
  EXPECT_EQ(main.panels[3], "Unused Depth 4'");

  // A window whose defaults are not applied yet writes nothing and keeps the units.
  r.InUse = 0;
  ActiveMetric = true;
  main.panels[0] = "kept";
  main.coordinates = "x";
  window->Form_Activate();
  EXPECT_EQ(main.panels[0], "kept");
  EXPECT_TRUE(ActiveMetric);
  EXPECT_EQ(main.coordinates, "");
}

TEST_F(ProjectWindowTest, PostAreaInfoCopiesTheSegments) {
  // Entry 0 of the table is empty and SegmentCount counts from 1; the whole vector, including the
  // entry past the count, is what AreaSegments must equal.
  State().SegmentTable = {LayoutSegment{}, LayoutSegment{0, 2.4f, 1, 0, 0, 'A'}, LayoutSegment{2.4f, 3.5f, 1, -1, 1, 'R'},
                          LayoutSegment{}};
  State().SegmentCount = 2;
  window->PostAreaInfo();
  EXPECT_EQ(State().MaxRows, 2);
  EXPECT_EQ(AreaSegments, State().SegmentTable);
}

TEST_F(ProjectWindowTest, ClosingAsksAndKeepsTheWindowWhenTheSaveDidNotHappen) {
  // The caption goes into the text of the save prompt.
  window->SetCaption("Hall A");
  State().SaveChangesRequired = true;
  main.coordinates = "1, 2";

  plat::ScriptedUi& ui = test::Dialogs();
  // Cancel keeps the window open and the record slot in use (-1).
  ui.ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to Hall A");
  EXPECT_FALSE(window->close());
  EXPECT_EQ(ProjectRecords[1].InUse, -1);

  // Yes calls the main window's save, which fails unless saveSucceeds is set, so the window, the
  // slot and the coordinates all stay as they were.
  ui.ExpectMessageBox(plat::vbYes);
  EXPECT_FALSE(window->close());  // the save did not happen
  EXPECT_EQ(main.saves, 1);
  EXPECT_EQ(ProjectRecords[1].InUse, -1);
  EXPECT_EQ(main.coordinates, "1, 2");

  // With a successful save the window closes, frees slot 1 (InUse 0) and clears the coordinates,
  // and the record list keeps its size.
  main.saveSucceeds = true;
  ui.ExpectMessageBox(plat::vbYes);
  EXPECT_TRUE(window->close());
  EXPECT_EQ(main.saves, 2);
  EXPECT_EQ(ProjectRecords[1].InUse, 0);
  EXPECT_EQ(main.coordinates, "");
  EXPECT_EQ(ProjectRecords.size(), 2u);
}

}  // namespace
}  // namespace bym
