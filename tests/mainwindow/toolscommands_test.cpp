// The Tools menu: clearing custom widths, toggling the first segment and rotating the area on the
// active project; Customize shows the Options window, and a kept Options window is asked about at
// the program's end; the main window's answer to the Adjust pop-up.
#include <QAction>

#include <gtest/gtest.h>

#include "equipment/frmoptions.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "project/layoutengine.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

QAction* ToolsItem(frmMain& w, int index) {
  for (QAction* a : w.findChildren<QAction*>("mnuToolsSub"))
    if (a->property("Index").toInt() == index) return a;
  return nullptr;
}

TEST_F(MainWindowTest, CustomizeShowsTheOptionsWindowUntilItsEdits) {
  SeedSecondRun();
  plat::SaveSetting("Settings", "Equipment File Path", MakeTempFolder("tables"));
  frmMain& w = Open();
  QAction* customize = ToolsItem(w, 4);
  ASSERT_NE(customize, nullptr);
  ASSERT_EQ(customize->text(), "Customize");

  // An edit, then File > Close, then Cancel at the save question: the window is kept. A showing
  // that ends all the same asks again as it unloads the window; Cancel there keeps it too.
  Dialogs().ExpectModal(
      [](QWidget& window) {
        auto& options = static_cast<frmOptions&>(window);
        EXPECT_EQ(options.windowTitle(), "Options");
        options.mnuInsertRow_Click();
        options.mnuFileSub_Click(2);
        EXPECT_FALSE(options.Unloaded());
        return 0;
      },
      "frmOptions");
  Dialogs().ExpectInputBox(std::string("Reach"), "Enter New Equipment Name.");
  Dialogs().ExpectInputBox(std::string("1"), "Enter Row Number to add");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes made to the Equipment Type table");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes made to the Equipment Type table");
  customize->trigger();
  ASSERT_NE(LoadedOptionsWindow(), nullptr);
  EXPECT_EQ(LoadedOptionsWindow()->grdData[0]->Rows(), 2);

  // Exit asks again; Cancel keeps the program running, No lets it end.
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes made to the Equipment Type table");
  EXPECT_FALSE(w.close());
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes made to the Equipment Type table");
  EXPECT_TRUE(w.close());
  EXPECT_EQ(LoadedOptionsWindow(), nullptr);
}


// The layout of the window's last computation.
std::vector<LayoutSegment> Layout(const ProjectWindowState& s) {
  return {s.SegmentTable.begin(), s.SegmentTable.begin() + s.SegmentCount + 1};
}

// The engine's layout of `record` with no custom values.
std::vector<LayoutSegment> PlainLayout(const ProjectRecord& record) {
  ProjectRecord copy = record;
  ProjectWindowState state;
  state.ResetCustomLists();
  state.SegmentTable.assign(1, LayoutSegment{});
  Recalculate(copy, state, true);
  return Layout(state);
}

TEST_F(MainWindowTest, ClearingCustomWidthsShowsThePlanAndMarksOnlyARealChange) {
  frmProject& window = OpenDefaultProject(MakeTempFolder("clear") + "/Clear.bym");
  ProjectWindowState& s = window.State();
  const std::vector<LayoutSegment> plain = Layout(s);

  // Nothing custom: the project stays unchanged.
  window.RedrawProjectView(2, false);
  ToolsItem(*main, 0)->trigger();
  EXPECT_EQ(s.CurrentView, 1);
  EXPECT_FALSE(s.SaveChangesRequired);

  // A wider aisle and a deleted row, shown in the front view; clearing drops both and shows the
  // plan, and the project file will hold less: a change.
  s.AisleWidths[1] = 4;
  s.RowDeleted[2] = true;
  s.RecalculateRequired = kRecalculate;
  window.RedrawProjectView(2, false);
  ASSERT_NE(Layout(s), plain);
  ToolsItem(*main, 0)->trigger();
  EXPECT_EQ(s.CurrentView, 1);
  EXPECT_EQ(Layout(s), plain);
  EXPECT_FALSE(s.RowDeleted[2]);
  EXPECT_EQ(s.AisleWidths[1], -1.0f);
  EXPECT_TRUE(s.SaveChangesRequired);
  EXPECT_FALSE(s.ClearCustomValues);
}

TEST_F(MainWindowTest, TogglingTheFirstSegmentDropsCustomWidthsAndAsksAtClosing) {
  frmProject& window = OpenDefaultProject(MakeTempFolder("toggle") + "/Toggle.bym");
  ProjectWindowState& s = window.State();
  ProjectRecord& record = ProjectRecords.at(static_cast<size_t>(s.MDINumber));
  ASSERT_EQ(s.SegmentTable[1].Kind, '1');  // rack first: the half flue before the first row
  s.AisleWidths[1] = 4;
  QAction* toggle = ToolsItem(*main, 1);
  EXPECT_EQ(toggle->shortcut().toString(), "F2");
  toggle->trigger();
  EXPECT_EQ(s.SegmentTable[1].Kind, 'A');
  EXPECT_EQ(s.AisleWidths[1], -1.0f);
  EXPECT_EQ(Layout(s), PlainLayout(record));
  EXPECT_TRUE(s.SaveChangesRequired);
  // The close asks; Cancel keeps the window.
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to ");
  main->mnuFileClose_Click();
  EXPECT_EQ(main->ProjectWindows().size(), 1u);
}

TEST_F(MainWindowTest, RotatingLaysTheTurnedAreaOutAndMarksTheProjectChanged) {
  frmProject& window = OpenDefaultProject(MakeTempFolder("rotate") + "/Rotate.bym");
  ProjectWindowState& s = window.State();
  ProjectRecord& record = ProjectRecords.at(static_cast<size_t>(s.MDINumber));
  const ProjectRecord before = record;
  s.FlueWidths[1] = 0.5f;
  ToolsItem(*main, 2)->trigger();
  EXPECT_EQ(record.Params[ParamIndex::AreaWidth], before.Params[ParamIndex::AreaDepth]);
  EXPECT_EQ(record.Params[ParamIndex::AreaRotated], 1);
  EXPECT_EQ(Layout(s), PlainLayout(record));
  EXPECT_EQ(s.FlueWidths[1], -1.0f);
  EXPECT_TRUE(s.SaveChangesRequired);
  // The rotated area has no intermediate cross aisle: the rows run the whole racked width.
  EXPECT_NE(record.Results, before.Results);

  s.SaveChangesRequired = false;
  ToolsItem(*main, 2)->trigger();
  EXPECT_EQ(record.Params, before.Params);
  EXPECT_EQ(Layout(s), PlainLayout(before));
}

// Each orientation keeps its own cross aisles, and the editor holds only the one on show to the
// area width. The built-in defaults have no intermediate cross aisle turned: turned, made 60 m by
// 12 m (or 100' by 40') and turned back, the area as entered is 12 m (40') wide for its one
// cross aisle between two runs, which need 16.815 m (55' 2": three cross aisles of 10' and two
// bays of 12' 7"). A hall of 40 m by 9 m turned is 9 m wide for its two cross aisles of 3.048 m
// and one bay of 3.8354 m: the racks end at 6.8834 m and leave 2.117 m of the last cross aisle;
// 9.9314 m would hold them, and the editor takes 9.932. Rotate Area says so; turning into
// racking that fits says nothing.
TEST_F(MainWindowTest, RotatingIntoRackingThatDoesNotFitTellsIt) {
  const std::string mend = "\rIn Project Parameters, widen the area on the Project Information tab, or make the cross "
                           "aisles fewer or narrower on the Layout Information tab, whose cross-aisle boxes hold those "
                           "of the area as it is turned on screen.";
  const struct {
    bool metric;
    bool turnedFirst;     // the figures are given to the area turned, then it is turned back
    double width, depth;  // as the editor stores them
    std::string told;
  } cases[] = {
      {true, true, 60, 12,
       "The racking does not fit the area width of 12.000: the cross aisles and one rack bay in each of its 2 runs "
       "need 16.815, so racks stand beyond the wall." + mend},
      {false, true, 1200 * 0.0254, 480 * 0.0254,
       "The racking does not fit the area width of 40': the cross aisles and one rack bay in each of its 2 runs need "
       "55' 2\", so racks stand beyond the wall." + mend},
      {true, false, 40, 9,
       "The last cross aisle is narrower than entered: in the area width of 9.000, the cross aisles and one rack bay "
       "need 9.932, so racks stand in the last cross aisle and leave it 2.117 wide instead of 3.048." + mend},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    frmProject& window = OpenDefaultProject(MakeTempFolder("misfit") + "/Misfit.bym", c.metric);
    ProjectRecord& record = ProjectRecords.at(static_cast<size_t>(window.State().MDINumber));
    QAction* rotate = ToolsItem(*main, 2);
    if (c.turnedFirst) rotate->trigger();
    EXPECT_TRUE(Dialogs().messageBoxes().empty());
    record.Params[ParamIndex::AreaWidth] = c.width;
    record.Params[ParamIndex::AreaDepth] = c.depth;
    Dialogs().ExpectMessageBox(plat::vbOK, c.told);
    rotate->trigger();
    ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
    EXPECT_EQ(Dialogs().messageBoxes()[0].prompt, c.told);
    EXPECT_EQ(Dialogs().messageBoxes()[0].style, plat::vbOKOnly | plat::vbExclamation);
    EXPECT_EQ(record.Params[ParamIndex::AreaRotated], c.turnedFirst ? 0 : 1);
    rotate->trigger();
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
    window.State().SaveChangesRequired = false;
    main->close();
    main.reset();
    Dialogs().Clear();
  }
}

TEST_F(MainWindowTest, ToolsCommandsWithoutAProjectDoNothing) {
  SeedSecondRun();
  frmMain& w = Open();
  for (int index : {0, 1, 2}) ToolsItem(w, index)->trigger();
  EXPECT_EQ(ProjectRecords.size(), 1u);
}

// The answer of the main window alone, with the pop-up filled as a project window fills it.
TEST_F(MainWindowTest, AdjustAnswerThroughCustomMeasurement) {
  frmProject& window = OpenDefaultProject(MakeTempFolder("answer") + "/Answer.bym");
  ProjectWindowState& s = window.State();
  QAction* first = main->AdjustItem(0);
  ASSERT_NE(first, nullptr);

  first->setText("Adjust Aisle 3 (8')");
  first->setProperty("Tag", "AISLE");
  const struct {
    std::optional<std::string> typed;
    float answer;
  } widths[] = {{std::string("9'"), 9 * 12 * 0.0254f}, {std::string(""), -1}, {std::nullopt, -1}, {std::string("0"), 0}};
  for (const auto& c : widths) {
    s.CustomMeasurement = 96 * 0.0254f;
    Dialogs().ExpectInputBox(c.typed, "Enter the new depth");
    main->mnuAdjustSub_Click(0);
    EXPECT_NEAR(s.CustomMeasurement, c.answer, 1e-6);
    EXPECT_EQ(Dialogs().inputBoxes().back().title, "Adjust Aisle 3 (8')");
    EXPECT_EQ(Dialogs().inputBoxes().back().defaultText, "8'");
  }

  // A refused answer is told and asked for again, the text as typed proposed; the answer that
  // reads is taken, and Cancel after a refusal still changes nothing.
  s.CustomMeasurement = 96 * 0.0254f;
  const size_t before = Dialogs().inputBoxes().size();
  Dialogs().ExpectInputBox(std::string("10' x"), "Enter the new depth");
  Dialogs().ExpectMessageBox(plat::vbOK, "Please enter the new depth in feet and inches, for example 10' 6\".");
  Dialogs().ExpectInputBox(std::string("10 6"), "Enter the new depth");
  Dialogs().ExpectMessageBox(plat::vbOK, "Please enter the new depth in feet and inches");
  Dialogs().ExpectInputBox(std::string("10' 6\""), "Enter the new depth");
  main->mnuAdjustSub_Click(0);
  EXPECT_NEAR(s.CustomMeasurement, 126 * 0.0254f, 1e-6);
  const std::vector<plat::InputBoxCall>& asked = Dialogs().inputBoxes();
  ASSERT_EQ(asked.size(), before + 3);
  EXPECT_EQ(asked[before].defaultText, "8'");
  EXPECT_EQ(asked[before + 1].defaultText, "10' x");
  EXPECT_EQ(asked[before + 2].defaultText, "10 6");
  for (size_t k = before; k < asked.size(); ++k) EXPECT_EQ(asked[k].title, "Adjust Aisle 3 (8')");
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Adjust Aisle 3 (8')");

  s.CustomMeasurement = 96 * 0.0254f;
  Dialogs().ExpectInputBox(std::string("-2'"), "Enter the new depth");
  Dialogs().ExpectMessageBox(plat::vbOK, "The depth cannot be less than 0.");
  Dialogs().ExpectInputBox(std::nullopt, "Enter the new depth");
  main->mnuAdjustSub_Click(0);
  EXPECT_EQ(s.CustomMeasurement, -1.0f);
  EXPECT_EQ(Dialogs().inputBoxes().back().defaultText, "-2'");
  EXPECT_EQ(Dialogs().pending(), 0u);

  first->setText("Delete Rack Row 4");
  first->setProperty("Tag", "RACK");
  QAction* restore = main->mnuAdjust()->addAction("Restore Rack Row 12");
  restore->setProperty("Index", 2);
  restore->setProperty("Tag", " 12");
  s.CustomMeasurement = 0;
  main->mnuAdjustSub_Click(0);
  EXPECT_EQ(s.CustomMeasurement, -1.0f);
  main->mnuAdjustSub_Click(2);
  EXPECT_EQ(s.CustomMeasurement, 12.0f);
  main->mnuAdjust()->removeAction(restore);
  delete restore;
}

// A width beyond the limits the parameters editor has for it (5000 feet for an aisle, 72 inches
// for a flue) is told and asked for again, as other refused answers are; one at the limit is taken.
TEST_F(MainWindowTest, AdjustRefusesAWidthBeyondTheEditorsLimitsAndAsksAgain) {
  frmProject& window = OpenDefaultProject(MakeTempFolder("limits") + "/Limits.bym");
  ProjectWindowState& s = window.State();
  QAction* first = main->AdjustItem(0);
  ASSERT_NE(first, nullptr);
  const struct {
    const char* caption;
    const char* tag;
    const char* tooLarge;
    const char* told;
    const char* atTheLimit;
    float metres;
  } cases[] = {
      {"Adjust Aisle 1 (8')", "AISLE", "99999999999'", "The depth cannot be more than 5000'.", "5000'", 1524.0f},
      {"Adjust Flue 2 (6\")", "FLUE", "7'", "The depth cannot be more than 6'.", "6'", 72 * 0.0254f},
  };
  for (const auto& c : cases) {
    first->setText(c.caption);
    first->setProperty("Tag", c.tag);
    s.CustomMeasurement = 6 * 0.0254f;
    Dialogs().ExpectInputBox(std::string(c.tooLarge), "Enter the new depth");
    Dialogs().ExpectMessageBox(plat::vbOK, c.told);
    Dialogs().ExpectInputBox(std::string(c.atTheLimit), "Enter the new depth");
    main->mnuAdjustSub_Click(0);
    EXPECT_NEAR(s.CustomMeasurement, c.metres, 1e-4) << c.tag;
    EXPECT_EQ(Dialogs().inputBoxes().back().defaultText, c.tooLarge) << c.tag;
    EXPECT_EQ(Dialogs().messageBoxes().back().title, c.caption) << c.tag;
    EXPECT_EQ(Dialogs().messageBoxes().back().style & 0xF0, plat::vbExclamation) << c.tag;
    EXPECT_EQ(Dialogs().pending(), 0u);
  }
}

}  // namespace
}  // namespace bym::test
