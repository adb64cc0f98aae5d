// The parameters editor on screen (offscreen): its controls, its showing and closing, OK, Apply,
// Cancel, Undo and the close box, the checks when the focus leaves a box, the unit switch, the
// colour, font and equipment choices, the preview and the defaults file.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/drawing/dimensions.h"
#include "equipment/frmequipselect.h"
#include "parameters/fields/defaultsfile.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/codepage.h"
#include "platform/controls/picturebox.h"
#include "platform/runtime/paths.h"
#include "platform/scriptedui.h"
#include "platform/controls/tabcontrol.h"
#include "parameters/editorsupport.h"
#include "records/paramindex.h"
#include "tests/help/shownhelppage.h"
#include "tests/parameters/editorfixture.h"
#include "tests/parameters/fields/fieldsfixture.h"
#include "tests/parameters/picturecolours.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

int Pixels(double twips) { return static_cast<int>(std::lround(twips / plat::TwipsPerPixel())); }

TEST_F(EditorTest, WindowTabsMenusAndBoxes) {
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.windowTitle(), "Project Parameters");
    ASSERT_EQ(e.SSTab1->Tabs(), 5);
    const char* const captions[] = {"Project Information", "Layout Information", "Racking Information",
                                    "Load Information", "Colours, Grids and Fonts"};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(e.SSTab1->TabCaption(t), captions[t]);
    EXPECT_EQ(e.mnuFile->title(), "&File");
    EXPECT_EQ(e.mnuFileSub[0]->text(), "Save These Settings As Defaults");
    EXPECT_TRUE(e.mnuFileSub[1]->isSeparator());
    EXPECT_EQ(e.mnuFileSub[2]->text(), "&Close");
    EXPECT_EQ(e.mnuEditUndo->text(), "&Undo");
    EXPECT_EQ(e.mnuHelpSub[0]->text(), "Contents");
    EXPECT_EQ(e.mnuHelpSub[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(e.mnuHelpSub[1]->text(), "Glossary");
    EXPECT_EQ(e.cmdExit[0]->text(), "&OK");
    EXPECT_EQ(e.cmdExit[1]->text(), "&Cancel");
    EXPECT_EQ(e.cmdExit[2]->text(), "&Apply");
    // Every box sits on its tab with its label; all but the names are right-aligned.
    for (int i = 0; i < kParameterBoxCount; ++i) {
      EXPECT_TRUE(e.SSTab1->Page(FieldOf(i).tab)->isAncestorOf(e.txtData[static_cast<size_t>(i)])) << i;
      EXPECT_EQ(e.lblData[static_cast<size_t>(i)]->text().toStdString(), FieldOf(i).label);
      EXPECT_EQ(bool(e.txtData[static_cast<size_t>(i)]->alignment() & Qt::AlignRight), i >= 2) << i;
    }
    EXPECT_EQ(e.txtData[3]->toolTip(), "Depth of the area to be racked");
    EXPECT_FALSE(e.optColumns[0]->isEnabled());
    EXPECT_FALSE(e.optColumns[1]->isEnabled());
    EXPECT_TRUE(e.optColumns[2]->isChecked());  // the built-in defaults allow columns in aisles
    EXPECT_TRUE(e.SSTab1->Page(4)->isAncestorOf(e.picWhse));
    // The project as loaded, in feet and inches.
    EXPECT_EQ(e.txtData[0]->text(), "Hall A");
    EXPECT_EQ(e.txtData[2]->text(), "200'");
    EXPECT_TRUE(e.optMetric[0]->isChecked());
    EXPECT_EQ(e.lblFontName[0]->text(), "Arial");
    EXPECT_EQ(e.lblFontSize[1]->text(), " 8");
    e.cmdExit_Click(1);
  });
  // Cancel hid the window; it stays loaded for the next showing.
  ASSERT_TRUE(LoadedParametersEditor());
  EXPECT_FALSE(LoadedParametersEditor()->isVisible());
}

// Tooltips of boxes and labels, box by box: the box's own, and its label's (only the height
// grid's label has one, where its box has none).
TEST_F(EditorTest, TheBoxesAndTheirLabelsCarryTheirTooltips) {
  struct Case {
    int box;
    const char* boxTip;
    const char* labelTip;
  };
  const Case cases[] = {
      {0, "Facility or project name ", ""},
      {1, "Your name", ""},
      {4, "", ""},
      {23, "Spaceing required to lift the pallet off the beams", ""},
      {27, "Number of cross aisles across the area width", ""},
      {31, "Height of the pallet used", ""},
      {32, "Grid size for the width ", ""},
      {33, "Grid size for the depth", ""},
      {34, "", "Grid size for the height"},
      {35, "Height incriments for ataching load beams to the end frames", ""},
      {36, "Depth of the load beam", ""},
      {56, "Height of the pallet used", ""},
  };
  Show([&](frmProjectParameters& e) {
    for (const Case& c : cases) {
      const auto i = static_cast<size_t>(c.box);
      EXPECT_EQ(e.txtData[i]->toolTip().toStdString(), c.boxTip) << c.box;
      EXPECT_EQ(e.lblData[i]->toolTip().toStdString(), c.labelTip) << c.box;
    }
    e.cmdExit_Click(1);
  });
}

// Places where the whole window fits the test's screen (800 pixels wide, the window some 750):
// a place that does not fit is brought inside it (WindowPlacement tests).
TEST_F(EditorTest, OpensOnTheStoredTabAndPlaceAndStoresThemOnOK) {
  plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", "3");
  plat::SaveSetting("Settings", "ParamLeft", "600");
  plat::SaveSetting("Settings", "ParamTop", "900");
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.SSTab1->Tab(), 3);
    EXPECT_EQ(e.pos(), QPoint(Pixels(600), Pixels(900)));
    e.SSTab1->SetTab(1);
    e.move(Pixels(450), Pixels(600));
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(plat::GetSetting("Settings", "frmProjectParameters-SSTAB1-LastValue"), "1");
  EXPECT_EQ(plat::GetSetting("Settings", "ParamLeft"), std::to_string(std::lround(Pixels(450) * plat::TwipsPerPixel())));
  EXPECT_EQ(plat::GetSetting("Settings", "ParamTop"), std::to_string(std::lround(Pixels(600) * plat::TwipsPerPixel())));
  // "ParamLeft" of 0 keeps the window where it is, whatever "ParamTop" says.
  plat::SaveSetting("Settings", "ParamLeft", "0");
  plat::SaveSetting("Settings", "ParamTop", "4500");
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.SSTab1->Tab(), 1);
    EXPECT_EQ(e.pos(), QPoint(Pixels(450), Pixels(600)));
    e.cmdExit_Click(1);
  });
}

// The editor opens with the focus in the first box of the tab on show, never on the row of tabs
// nor on a button or an option before the box, which a key typed at once would press or choose:
// what the user types at once goes into the box. The box takes the focus as the Tab key brings it
// there: its whole text selected, yellow. Shown again while it stays loaded (OK only hides it),
// it opens on the first box again, not on the OK that closed it.
TEST_F(EditorTest, OpensWithTheFocusInTheFirstBoxOfTheTabOnShow) {
  const struct {
    const char* tab;
    const char* first;
    int box;
  } cases[] = {
      {"0", "Project Name", 0},
      {"1", "Racking aisle width, after Select Vehicle", 29},
      {"2", "Load beam length (1), after the racking options", 11},
      {"3", "Load width", 20},
      {"4", "Width Grid Size", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", c.tab);
    Show([&](frmProjectParameters& e) {
      QWidget* focused = QApplication::focusWidget();
      QLineEdit* box = e.txtData[static_cast<size_t>(c.box)];
      ASSERT_EQ(focused, box) << (focused ? focused->objectName().toStdString() : "nothing focused");
      EXPECT_EQ(box->selectedText(), box->text());
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 0));
      QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);  // OK
    });
    Show([&](frmProjectParameters& e) {
      EXPECT_EQ(e.focusWidget(), e.txtData[static_cast<size_t>(c.box)]) << "opened again, not left on OK";
      e.cmdExit_Click(1);
    });
    UnloadParametersEditor();
  }
}

// On the Layout tab, Enter and a width typed at once go into its first box: the vehicle selector
// before it does not open (the scripted windows fail the test at a modal window nobody expected).
TEST_F(EditorTest, KeysAtOnceOnTheLayoutTabGoIntoItsFirstBox) {
  plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", "1");
  Show([&](frmProjectParameters& e) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e.txtData[25]) << "Enter moved on from the first box as Tab does";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), "13'");
    EXPECT_EQ(e.txtData[29]->text(), "13'");
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(Dialogs().modalWindows(), std::vector<std::string>{"frmProjectParameters"});
  EXPECT_NEAR(Record().Params[AisleWidth], 13 * 12 * 0.0254, 1e-6);
}

// The boxes on show in yellow, by index.
std::vector<int> YellowBoxes(const frmProjectParameters& e) {
  std::vector<int> yellow;
  for (int i = 0; i < kParameterBoxCount; ++i) {
    if (e.txtData[static_cast<size_t>(i)]->palette().color(QPalette::Base) == QColor(255, 255, 0)) yellow.push_back(i);
  }
  return yellow;
}

// Every opening shows one yellow box, the one with the focus, however the editor was closed while
// the next box was being edited: by Escape, by Cancel or OK through their access keys (which take
// no focus from the box), or by a click on Cancel or OK; on the first tab and on the Load tab.
TEST_F(EditorTest, EveryOpeningShowsOneYellowBoxTheFocusedOne) {
  const struct {
    const char* way;
    std::function<void(frmProjectParameters&, QLineEdit*)> close;
  } ways[] = {
      {"Escape", [](frmProjectParameters&, QLineEdit* box) { QTest::keyClick(box, Qt::Key_Escape); }},
      {"Alt+C", [](frmProjectParameters&, QLineEdit* box) { QTest::keyClick(box, Qt::Key_C, Qt::AltModifier); }},
      {"Alt+O", [](frmProjectParameters&, QLineEdit* box) { QTest::keyClick(box, Qt::Key_O, Qt::AltModifier); }},
      {"a click on Cancel", [](frmProjectParameters& e, QLineEdit*) { QTest::mouseClick(e.cmdExit[1], Qt::LeftButton); }},
      {"a click on OK", [](frmProjectParameters& e, QLineEdit*) { QTest::mouseClick(e.cmdExit[0], Qt::LeftButton); }},
  };
  const struct {
    const char* tab;
    int first, next;
  } tabs[] = {{"0", 0, 1}, {"3", 20, 21}};
  for (const auto& t : tabs) {
    plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", t.tab);
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string("tab ") + t.tab + ", " + w.way);
      // Loaded afresh for each: the offscreen platform makes a window shown a third time no
      // active one.
      UnloadParametersEditor();
      Show([&](frmProjectParameters& e) {
        EXPECT_EQ(YellowBoxes(e), std::vector<int>{t.first});
        QTest::keyClick(e.txtData[static_cast<size_t>(t.first)], Qt::Key_Tab);
        QLineEdit* next = e.txtData[static_cast<size_t>(t.next)];
        ASSERT_TRUE(next->hasFocus());
        EXPECT_EQ(YellowBoxes(e), std::vector<int>{t.next});
        w.close(e, next);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isVisible(); }, 5000)) << "not closed";
      });
      Show([&](frmProjectParameters& e) {
        EXPECT_EQ(e.focusWidget(), e.txtData[static_cast<size_t>(t.first)]);
        EXPECT_EQ(YellowBoxes(e), std::vector<int>{t.first});
        e.cmdExit_Click(1);
      });
    }
  }
  EXPECT_EQ(Dialogs().pending(), 0u);
}

TEST_F(EditorTest, ApplyRedrawsAndStaysOKClosesCancelKeepsWhatApplyStored) {
  project.State().FileName = "/projects/Hall.bym";
  project.caption = "/projects/Hall.bym";
  Show([&](frmProjectParameters& e) {
    e.txtData[2]->setText("150'");
    e.cmdExit_Click(2);  // Apply
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(Record().Params[AreaWidth], 45.72f);
    EXPECT_TRUE(project.State().SaveChangesRequired);
    EXPECT_EQ(project.caption, "Hall A");
    EXPECT_EQ(project.State().RecalculateRequired, kRecalculate);
    EXPECT_EQ(project.redraws, std::vector<int32_t>{0});
    // Cancel after Apply keeps what Apply stored.
    e.txtData[2]->setText("100'");
    e.txtData[3]->setText("50'");
    e.cmdExit_Click(1);
    EXPECT_FALSE(e.isVisible());
  });
  EXPECT_EQ(Record().Params[AreaWidth], 45.72f);
  EXPECT_EQ(Record().Params[AreaDepth], 1200 * 0.0254);  // as stored: Apply wrote the width only

  // OK stores, marks the project changed and closes, and leaves the redraw to the main window.
  project.State().SaveChangesRequired = false;
  project.State().RecalculateRequired = kResultsCurrent;
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.txtData[2]->text(), "150'");
    e.txtData[0]->setText("  Hall B  ");
    e.txtData[3]->setText("50'");
    e.cmdExit_Click(0);
    EXPECT_FALSE(e.isVisible());
  });
  EXPECT_EQ(Record().Params[AreaDepth], 15.24f);
  EXPECT_TRUE(project.State().SaveChangesRequired);
  EXPECT_EQ(project.caption, "Hall B");
  EXPECT_EQ(project.State().RecalculateRequired, kResultsCurrent);
  EXPECT_EQ(project.redraws.size(), 1u);
}

TEST_F(EditorTest, ANewProjectTakesItsNameAsCaptionWhenTheInputIsAccepted) {
  Show([&](frmProjectParameters& e) {
    e.txtData[0]->setText(" Cold Store ");
    // Saving the defaults accepts the input too: the caption takes the name, and the project is
    // changed (see WhatSavingTheDefaultsAcceptedMarksTheProjectChangedHoweverTheEditorCloses).
    plat::SetProgramFolderOverride(MakeTempFolder("program"));
    e.mnuFileSub_Click(0);
    plat::SetProgramFolderOverride("");
    EXPECT_EQ(project.caption, "Cold Store");
    EXPECT_TRUE(project.State().SaveChangesRequired);
    EXPECT_TRUE(project.redraws.empty());
    e.cmdExit_Click(1);
  });
}

TEST_F(EditorTest, OKWithABoxOutOfRangeStaysOpenAndChangesNothing) {
  const PackedProjectRecord before = PackRecord(Record());
  Show([&](frmProjectParameters& e) {
    e.txtData[17]->setText("1\"");
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    e.cmdExit_Click(0);
    EXPECT_EQ(Dialogs().messageBoxes().back().title, "End frame depth");
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.txtData[17]->text(), "1'");
    EXPECT_FALSE(project.State().SaveChangesRequired);
    EXPECT_EQ(PackRecord(Record()), before);
    // A broken rule the same: the box of "VALIDATION ERROR", nothing stored.
    e.txtData[18]->setText("30'");
    Dialogs().ExpectMessageBox(plat::vbOK, "The racking end frames are higher than the area height");
    e.mnuFileSub_Click(2);  // Close runs OK
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(PackRecord(Record()), before);
    e.cmdExit_Click(1);
  });
}

// Cancel puts the record back byte for byte as it was when the editor was shown, whatever the
// showing did to it: level heights raised by the load, a racking colour taken at once, a unit
// switch (which writes the record), edited boxes.
TEST_F(EditorTest, CancelRestoresTheRecordByteForByte) {
  Record().Params[LevelLoadHeight(5)] = 0;
  const PackedProjectRecord before = PackRecord(Record());
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.txtData[41]->text(), "4' 6\"");
    EXPECT_EQ(Record().Params[LevelLoadHeight(5)], Record().Params[LevelLoadHeight(0)]);
    Dialogs().ExpectColorDialog(0x00FF00);
    e.cmdChangeColour_Click(0);
    EXPECT_EQ(Record().Params[RackColour], 0x00FF00);
    e.txtData[4]->setText("25'");
    e.optMetric[1]->click();
    EXPECT_TRUE(ActiveMetric);
    EXPECT_EQ(e.txtData[4]->text(), "7.620");
    e.txtData[2]->setText("12.000");
    e.cmdExit_Click(1);
  });
  EXPECT_EQ(PackRecord(Record()), before);
  // The project is shown in its own units again.
  EXPECT_FALSE(ActiveMetric);
}

// OK with nothing typed leaves the record as it was, byte for byte, and the project unchanged,
// however finely the record holds its lengths: the built-in beam of 12 ft is 3.6576 m, shown as
// 3.658. A box typed over stores its own field only.
TEST_F(EditorTest, OKWithNothingTypedChangesNothing) {
  Record().Metric = -1;
  ActiveMetric = true;
  ASSERT_EQ(Record().Params[BeamLength(1)], 144 * 0.0254);
  const ProjectRecord before = Record();
  for (int button : {2, 0}) {  // Apply, then OK
    Show([&](frmProjectParameters& e) {
      EXPECT_EQ(e.txtData[11]->text(), "3.658");
      e.cmdExit_Click(button);
      if (button == 2) e.cmdExit_Click(0);
    });
    EXPECT_EQ(PackRecord(Record()), PackRecord(before));
    EXPECT_FALSE(project.State().SaveChangesRequired);
  }
  Show([&](frmProjectParameters& e) {
    e.txtData[2]->setText("61.000");
    e.cmdExit_Click(0);
  });
  ProjectRecord expected = before;
  expected.Params[AreaWidth] = 61.0f;
  EXPECT_EQ(PackRecord(Record()), PackRecord(expected));
  EXPECT_TRUE(project.State().SaveChangesRequired);
}

TEST_F(EditorTest, TheCloseBoxDiscardsStoresNothingAndUnloads) {
  const PackedProjectRecord before = PackRecord(Record());
  Show([&](frmProjectParameters& e) {
    Dialogs().ExpectColorDialog(0x00FF00);
    e.cmdChangeColour_Click(1);
    e.txtData[2]->setText("150'");
    e.SSTab1->SetTab(3);
    e.close();
  });
  EXPECT_EQ(PackRecord(Record()), before);
  EXPECT_EQ(LoadedParametersEditor(), nullptr);
  EXPECT_EQ(plat::GetSetting("Settings", "frmProjectParameters-SSTAB1-LastValue"), "");
  EXPECT_EQ(plat::GetSetting("Settings", "ParamLeft"), "");
  EXPECT_FALSE(project.State().SaveChangesRequired);
}

// Unloading from code (the main window closing) keeps whatever the record holds.
TEST_F(EditorTest, UnloadedFromCodeTheRecordStays) {
  Show([&](frmProjectParameters& e) {
    Dialogs().ExpectColorDialog(0x00FF00);
    e.cmdChangeColour_Click(0);
    UnloadParametersEditor();
  });
  EXPECT_EQ(Record().Params[RackColour], 0x00FF00);
  EXPECT_EQ(LoadedParametersEditor(), nullptr);
}

TEST_F(EditorTest, UndoGoesBackToTheLastAcceptedInput) {
  Show([&](frmProjectParameters& e) {
    e.txtData[2]->setText("150'");
    e.mnuEditUndo_Click();
    EXPECT_EQ(e.txtData[2]->text(), "200'");
    e.txtData[2]->setText("150'");
    e.cmdExit_Click(2);
    e.txtData[2]->setText("100'");
    e.mnuEditUndo_Click();
    EXPECT_EQ(e.txtData[2]->text(), "150'");
    e.cmdExit_Click(1);
  });
  EXPECT_EQ(Record().Params[AreaWidth], 45.72f);
}

// ---- leaving a box ---------------------------------------------------------------------------

TEST_F(EditorTest, TabOutOfABoxOutOfRangeKeepsTheFocusThere) {
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 17);
    Type(box, "1\"");
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), "1'");
    // In range now: the next Tab moves on without a word.
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
    e.cmdExit_Click(1);
  });
}

TEST_F(EditorTest, ClickingAnotherTabLeavingABoxOutOfRangeKeepsTheTab) {
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 17);
    Type(box, "1\"");
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    QTabBar* tabs = e.SSTab1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QApplication::processEvents();
    EXPECT_EQ(e.SSTab1->Tab(), 2);
    EXPECT_TRUE(box->hasFocus());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(e.SSTab1->Tab(), 3);
    e.cmdExit_Click(1);
  });
}

// A message box takes the focus from the box it is about (here it even moves it to another
// control of the editor): the check does not run again for that, and the focus ends in the box.
class FocusTakingUi : public plat::ScriptedUi {
public:
  int messageBox(const plat::MessageBoxCall& call) override {
    if (takeTo) takeTo->setFocus(Qt::OtherFocusReason);
    return Dialogs().messageBox(call);
  }
  QWidget* takeTo = nullptr;
};

TEST_F(EditorTest, AMessageBoxTakingTheFocusIsNoSecondCheck) {
  FocusTakingUi ui;
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 17);
    Type(box, "1\"");
    ui.takeTo = e.cmdExit[2];
    plat::SetUiBackend(&ui);
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    plat::SetUiBackend(&Dialogs());
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
    EXPECT_TRUE(box->hasFocus());
    e.cmdExit_Click(1);
  });
}

TEST_F(EditorTest, EnterMovesOnAsTabDoes) {
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 2);
    Type(box, "150'");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(e.txtData[3]->hasFocus());
    // In an option group too, without choosing anything.
    e.optMetric[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(e.optMetric[0], Qt::Key_Return);
    EXPECT_FALSE(e.optMetric[0]->hasFocus());
    EXPECT_TRUE(e.optMetric[0]->isChecked());
    EXPECT_FALSE(ActiveMetric);
    e.cmdExit_Click(1);
  });
}

// ---- Enter ---------------------------------------------------------------------------------

// No button of the editor is a default button: Enter presses the button that has the focus, as
// on the desktop, and nothing else. A guidance option has no key handling of its own, so Enter on
// it does nothing; the vehicle selector opens for none of these, on the Layout tab or another
// (the scripted windows fail the test at a modal window nobody expected).
TEST_F(EditorTest, EnterPressesTheFocusedButtonAndNothingOnAGuidanceOption) {
  enum class Then { StaysAsItWas, Stored, Discarded, Applied };
  const struct {
    const char* what;
    int tab;
    int button;  // of cmdExit; -1 for the guidance option "Rail Guided", clicked
    Then then;
  } cases[] = {
      {"Rail Guided", editor::kLayoutTab, -1, Then::StaysAsItWas},
      {"OK, Layout tab", editor::kLayoutTab, 0, Then::Stored},
      {"OK, Load tab", 3, 0, Then::Stored},
      {"Cancel, Layout tab", editor::kLayoutTab, 1, Then::Discarded},
      {"Cancel, Racking tab", 2, 1, Then::Discarded},
      {"Apply, Layout tab", editor::kLayoutTab, 2, Then::Applied},
      {"Apply, Project tab", 0, 2, Then::Applied},
  };
  const ProjectRecord shown = Record();
  for (const auto& c : cases) {
    // Each case on an editor loaded afresh: the offscreen platform does not make a window shown
    // again the active one.
    UnloadParametersEditor();
    Record() = shown;
    project.redraws.clear();
    Dialogs().Clear();
    Show([&](frmProjectParameters& e) {
      for (const QPushButton* button : e.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << c.what << ": " << button->text().toStdString();
        EXPECT_FALSE(button->autoDefault()) << c.what << ": " << button->text().toStdString();
      }
      e.SSTab1->SetTab(c.tab);
      e.txtData[2]->setText("150'");  // an edit that OK and Apply store
      QWidget* target = c.button < 0 ? static_cast<QWidget*>(e.optGuidance[1]) : e.cmdExit[static_cast<size_t>(c.button)];
      if (c.button < 0) {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));  // on its circle
        EXPECT_TRUE(e.optGuidance[1]->isChecked()) << c.what;
      } else {
        target->setFocus(Qt::TabFocusReason);
      }
      ASSERT_TRUE(target->hasFocus()) << c.what;
      QTest::keyClick(target, Qt::Key_Return);
      QApplication::processEvents();
      const bool open = c.then == Then::StaysAsItWas || c.then == Then::Applied;
      EXPECT_EQ(e.isVisible(), open) << c.what;
      if (c.then == Then::StaysAsItWas) {
        EXPECT_TRUE(target->hasFocus()) << c.what;
        EXPECT_TRUE(e.optGuidance[1]->isChecked()) << c.what;
      }
      EXPECT_EQ(e.SSTab1->Tab(), c.tab) << c.what;
      if (open) e.cmdExit_Click(1);
    });
    const bool stored = c.then == Then::Stored || c.then == Then::Applied;
    EXPECT_EQ(Record().Params[AreaWidth], stored ? double(45.72f) : shown.Params[AreaWidth]) << c.what;
    EXPECT_EQ(project.redraws.size(), c.then == Then::Applied ? 1u : 0u) << c.what;
    EXPECT_EQ(Record().GuidanceType, 0) << c.what;  // Cancel took back the option clicked
    EXPECT_EQ(Dialogs().modalWindows(), std::vector<std::string>{"frmProjectParameters"}) << c.what;
  }
}

// A focused Select button takes Enter too: it opens the selector of its kind.
TEST_F(EditorTest, EnterOnAFocusedSelectButtonOpensItsSelector) {
  Show([&](frmProjectParameters& e) {
    e.SSTab1->SetTab(editor::kRackingTab);
    e.cmdChoose[1]->setFocus(Qt::TabFocusReason);
    int32_t asked = 0;
    Dialogs().ExpectModal(
        [&asked](QWidget& window) {
          auto& selector = static_cast<frmEquipSelect&>(window);
          asked = selector.EquipType;
          selector.Rowdata = -1;
          return 0;
        },
        "frmEquipSelect");
    QTest::keyClick(e.cmdChoose[1], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(asked, 2);  // load beams
    EXPECT_EQ(Dialogs().pending(), 0u);
    EXPECT_TRUE(e.isVisible());
    e.cmdExit_Click(1);
  });
}

TEST_F(EditorTest, ANewDefaultLoadHeightGoesToEveryLevel) {
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 22);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 0));
    Type(box, "5'");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_NE(box->palette().color(QPalette::Base), QColor(255, 255, 0));
    for (int level = 37; level <= 56; ++level) EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "5'") << level;
    // The same length written another way leaves custom levels alone.
    e.txtData[40]->setText("3'");
    box = FocusBox(e, 22);
    Type(box, "60\"");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), "5'");
    EXPECT_EQ(e.txtData[40]->text(), "3'");
    e.cmdExit_Click(1);
  });
}

// A message box as the desktop shows it: a window of its own has the focus while it is up, and
// the editor gets it back when it goes. Modal windows are played by the test's own dialogs.
class WindowedMessageBoxes : public plat::ScriptedUi {
public:
  int messageBox(const plat::MessageBoxCall& call) override {
    QWidget box;
    box.setWindowTitle(QString::fromStdString(call.title));
    box.show();
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 5000));
    const int answer = Dialogs().messageBox(call);
    box.hide();
    owner->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(owner, 5000));
    return answer;
  }
  int showModal(const plat::ModalCall& call) override { return Dialogs().showModal(call); }
  QWidget* owner = nullptr;
};

// The window getting its focus back is no GotFocus of the box that has it: a new default load
// height typed before the Help menu was opened and closed with the mouse, or before a message
// box came and went, still reaches the twenty level boxes when the focus leaves its box. The
// box stays the window's focus meanwhile, yellow and all.
TEST_F(EditorTest, ANewDefaultLoadHeightReachesTheLevelsAfterAMenuOrAMessageBox) {
  plat::SaveSetting("Settings", "Help File Path", MakeTempFolder("no help"));
  for (const bool menu : {true, false}) {
    const char* const between = menu ? "after the Help menu" : "after a message box";
    UnloadParametersEditor();  // a window shown again offscreen is not made the active one
    Show([&](frmProjectParameters& e) {
      QLineEdit* box = FocusBox(e, 22);
      Type(box, "5'");
      if (menu) {
        auto* bar = e.findChild<QMenuBar*>("menuBar");
        const QPoint help = bar->actionGeometry(e.mnuHelp->menuAction()).center();
        QTest::mouseClick(bar, Qt::LeftButton, {}, help);
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.mnuHelp->isVisible(); }, 5000)) << between;
        QTest::mouseClick(bar, Qt::LeftButton, {}, help);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.mnuHelp->isVisible(); }, 5000)) << between;
      } else {
        WindowedMessageBoxes boxes;
        boxes.owner = &e;
        plat::SetUiBackend(&boxes);
        ShownHelpPage shown;
        Dialogs().ExpectMessageBox(plat::vbOK, "The help file for this project does not exist");
        ExpectHelpPage(shown);
        QTest::keyClick(box, Qt::Key_F1);
        plat::SetUiBackend(&Dialogs());
        EXPECT_EQ(Dialogs().pending(), 0u) << between;
      }
      EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000)) << between;
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 0)) << between;
      EXPECT_EQ(box->text(), "5'") << between;
      QTest::keyClick(box, Qt::Key_Tab);
      EXPECT_FALSE(box->hasFocus()) << between;
      for (int level = 37; level <= 56; ++level) {
        EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "5'") << between << ", level box " << level;
      }
      e.cmdExit_Click(1);
    });
  }
}

// The Help menu opened with the mouse and closed with Escape: the menu bar keeps the keyboard,
// as the desktop's menu bars do, and the box the window's active control.
void MenuBarTakesTheFocus(frmProjectParameters& e) {
  auto* bar = e.findChild<QMenuBar*>("menuBar");
  const QPoint help = bar->actionGeometry(e.mnuHelp->menuAction()).center();
  QTest::mouseClick(bar, Qt::LeftButton, {}, help);
  // The offscreen platform makes a menu the focus window once it is on show: had that come after
  // the menu closed, the menu would be the active window from then on.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == e.mnuHelp->windowHandle(); }, 5000));
  QTest::keyClick(e.mnuHelp, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.mnuHelp->isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&e, 5000));
  ASSERT_TRUE(bar->hasFocus());
}

// 5' typed as the default load height, then the menu bar took the focus: whatever control of the
// window is clicked from there, the box is left first and the twenty levels take 5' (1.524 m)
// before the control does its work. OK and Apply store them. (The menu bar keeps Tab and the
// access keys for its own menus while it has the keyboard.)
TEST_F(EditorTest, ANewDefaultLoadHeightReachesTheLevelsWhenTheFocusGoesOnFromTheMenuBar) {
  enum class Then { Closed, Stored, Shown };
  const struct {
    const char* what;
    std::function<void(frmProjectParameters&)> act;
    Then then;
  } cases[] = {
      {"a click on OK", [](frmProjectParameters& e) { QTest::mouseClick(e.cmdExit[0], Qt::LeftButton); }, Then::Closed},
      {"a click on Apply", [](frmProjectParameters& e) { QTest::mouseClick(e.cmdExit[2], Qt::LeftButton); },
       Then::Stored},
      {"a click in another box", [](frmProjectParameters& e) { QTest::mouseClick(e.txtData[23], Qt::LeftButton); },
       Then::Shown},
      {"a click on another tab",
       [](frmProjectParameters& e) {
         QTabBar* tabs = e.SSTab1->tabBar();
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
         EXPECT_EQ(e.SSTab1->Tab(), 0);
       },
       Then::Shown},
  };
  for (const auto& c : cases) {
    UnloadParametersEditor();  // a window shown again offscreen is not made the active one
    const ProjectRecord shown = Record();
    Show([&](frmProjectParameters& e) {
      Type(FocusBox(e, 22), "5'");
      MenuBarTakesTheFocus(e);
      c.act(e);
      QApplication::processEvents();
      if (c.then == Then::Closed) {
        EXPECT_FALSE(e.isVisible()) << c.what;
        return;
      }
      EXPECT_TRUE(e.isVisible()) << c.what;
      EXPECT_NE(e.txtData[22]->palette().color(QPalette::Base), QColor(255, 255, 0)) << c.what << ": its LostFocus ran";
      for (int level = 37; level <= 56; ++level) {
        EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "5'") << c.what << ", level box " << level;
      }
      if (c.then == Then::Stored) {
        EXPECT_EQ(project.redraws.size(), 1u) << c.what;
      }
      e.cmdExit_Click(1);
    });
    if (c.then != Then::Shown) {
      EXPECT_FLOAT_EQ(static_cast<float>(Record().Params[LevelLoadHeight(0)]), 1.524f) << c.what;
      for (int k = 1; k <= 20; ++k) {
        EXPECT_FLOAT_EQ(static_cast<float>(Record().Params[LevelLoadHeight(k)]), 1.524f) << c.what << ", level " << k;
      }
    }
    Record() = shown;
    project.redraws.clear();
  }
}

// From the menu bar back into the box itself, by a click or by a second Escape, is no move to
// another control: nothing runs, and Tab afterwards takes the new height to the levels.
// A box out of range refuses a click on OK from the menu bar as it refuses one from the box:
// the message, the focus back in the box and OK not pressed.
TEST_F(EditorTest, FromTheMenuBarBackIntoTheBoxRunsNothingAndAClickElsewhereIsChecked) {
  for (const bool click : {true, false}) {
    const char* const back = click ? "clicked" : "a second Escape";
    UnloadParametersEditor();
    Show([&](frmProjectParameters& e) {
      QLineEdit* box = FocusBox(e, 22);
      Type(box, "5'");
      MenuBarTakesTheFocus(e);
      if (click) QTest::mouseClick(box, Qt::LeftButton);
      else QTest::keyClick(e.findChild<QMenuBar*>("menuBar"), Qt::Key_Escape);
      EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000)) << back;
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 255, 0)) << back;
      for (int level = 37; level <= 56; ++level) EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "4' 6\"") << back;
      QTest::keyClick(box, Qt::Key_Tab);
      for (int level = 37; level <= 56; ++level) EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "5'") << back;
      e.cmdExit_Click(1);
    });
  }
  UnloadParametersEditor();
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 17);
    Type(box, "1\"");
    MenuBarTakesTheFocus(e);
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
    EXPECT_EQ(box->text(), "1'");
    EXPECT_TRUE(e.isVisible());  // OK did not run
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
    // In range now: OK closes without a word.
    QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
  });
}

// Cancel discards the boxes: leaving a box out of range for it checks nothing, whether by a click
// or by its access key, from the box itself or after the menu bar took the focus from it.
TEST_F(EditorTest, CancelLeavingABoxOutOfRangeClosesTheEditorWithoutAWord) {
  const PackedProjectRecord before = PackRecord(Record());
  const std::function<void(frmProjectParameters&, QLineEdit*)> ways[] = {
      [](frmProjectParameters& e, QLineEdit*) { QTest::mouseClick(e.cmdExit[1], Qt::LeftButton); },
      [](frmProjectParameters&, QLineEdit* box) { QTest::keyClick(box, Qt::Key_C, Qt::AltModifier); },
      [](frmProjectParameters& e, QLineEdit* box) {
        MenuBarTakesTheFocus(e);
        ASSERT_FALSE(box->hasFocus());
        QTest::mouseClick(e.cmdExit[1], Qt::LeftButton);
      },
  };
  for (size_t way = 0; way < std::size(ways); ++way) {
    SCOPED_TRACE(way);
    UnloadParametersEditor();
    Show([&](frmProjectParameters& e) {
      QLineEdit* box = FocusBox(e, 17);
      Type(box, "1\"");
      ways[way](e, box);
      EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isVisible(); }, 5000)) << "Cancel closes the editor";
    });
    EXPECT_TRUE(Dialogs().messageBoxes().empty());
    EXPECT_EQ(PackRecord(Record()), before);
  }
}

// Chooses item `index` of the editor's File menu with the mouse: a click on the menu's title,
// then one on the item.
void ChooseFromTheFileMenu(frmProjectParameters& e, int index) {
  auto* bar = e.findChild<QMenuBar*>("menuBar");
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(e.mnuFile->menuAction()).center());
  // Once the menu is the focus window it takes the click (see MenuBarTakesTheFocus).
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == e.mnuFile->windowHandle(); }, 5000));
  QTest::mouseClick(e.mnuFile, Qt::LeftButton, {}, e.mnuFile->actionGeometry(e.mnuFileSub[static_cast<size_t>(index)]).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !e.mnuFile->isVisible(); }, 5000));
}

// Every command that accepts the editor completes the box being edited first, as leaving it
// would: 5' typed as the default load height reaches the twenty levels (4' 6" before) by the
// File menu's Close and "Save These Settings As Defaults", and by Tab and OK after the editor was
// minimised and restored, which is no new showing. The defaults file holds what the record holds.
TEST_F(EditorTest, EveryAcceptCompletesTheBoxBeingEdited) {
  enum class Accept { FileClose, SaveAsDefaults, RestoredThenTabAndOK };
  const struct {
    const char* what;
    Accept accept;
  } cases[] = {
      {"File > Close", Accept::FileClose},
      {"File > Save These Settings As Defaults", Accept::SaveAsDefaults},
      {"minimised, restored, Tab and OK", Accept::RestoredThenTabAndOK},
  };
  const ProjectRecord before = Record();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnloadParametersEditor();  // a window shown again offscreen is not made the active one
    Record() = before;
    const std::string folder = MakeTempFolder(c.what);
    plat::SetProgramFolderOverride(folder);
    Show([&](frmProjectParameters& e) {
      QLineEdit* box = FocusBox(e, kDefaultLoadHeightBox);
      for (int level = 37; level <= 56; ++level) ASSERT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "4' 6\"");
      Type(box, "5'");
      switch (c.accept) {
        case Accept::FileClose:
          ChooseFromTheFileMenu(e, 2);
          EXPECT_FALSE(e.isVisible());
          return;
        case Accept::SaveAsDefaults:
          ChooseFromTheFileMenu(e, 0);
          EXPECT_TRUE(e.isVisible());
          for (int level = 37; level <= 56; ++level) EXPECT_EQ(e.txtData[static_cast<size_t>(level)]->text(), "5'");
          // The box is entered again: a height typed next is compared with 5'.
          EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
          Type(box, "5'");
          e.txtData[40]->setText("3'");
          QTest::keyClick(box, Qt::Key_Tab);
          EXPECT_EQ(e.txtData[40]->text(), "3'");
          e.cmdExit_Click(1);  // Cancel: back to what was saved
          return;
        case Accept::RestoredThenTabAndOK: {
          // Minimised, the window loses the focus to another window; restored, it gets it back
          // and gives it to the box, as the window system does.
          e.showMinimized();
          ASSERT_TRUE(QTest::qWaitFor([&] { return e.isMinimized(); }, 5000));
          QWindow other;
          other.resize(100, 100);
          other.show();
          other.requestActivate();
          ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }, 5000));
          ASSERT_FALSE(box->hasFocus());
          other.hide();
          e.showNormal();
          e.activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(&e, 5000));
          ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
          QTest::keyClick(box, Qt::Key_Tab);
          QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);
          EXPECT_FALSE(e.isVisible());
          return;
        }
      }
    });
    plat::SetProgramFolderOverride("");
    EXPECT_EQ(Dialogs().pending(), 0u);
    for (int k = 0; k <= 20; ++k) {
      EXPECT_FLOAT_EQ(static_cast<float>(Record().Params[LevelLoadHeight(k)]), 1.524f) << "level " << k;
    }
    const std::string defaults = folder + "/Defaults.BYM";
    if (c.accept != Accept::SaveAsDefaults) {
      EXPECT_FALSE(std::filesystem::exists(defaults));
      continue;
    }
    const std::string bytes = ReadFile(defaults);
    ASSERT_EQ(bytes.size(), PackedRecord::Size);
    const ProjectRecord stored = UnpackRecord(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    for (int k = 0; k <= 20; ++k) {
      EXPECT_FLOAT_EQ(static_cast<float>(stored.Params[LevelLoadHeight(k)]), 1.524f) << "defaults, level " << k;
    }
  }
}

// Cancel pressed and then released off it is no click: the editor stays on show, and the box the
// focus left for Cancel, unchecked, is still the one being edited. Whatever comes next checks it
// first, as leaving it for that control would have: 5' typed as the default load height reaches
// the twenty levels (4' 6" before), and the record, by each way on to OK. Back in the box itself,
// the height is still compared with the one it had when the box was entered.
TEST_F(EditorTest, CancelPressedAndReleasedOffItLeavesTheBoxToBeCheckedOnTheWayToOK) {
  const struct {
    const char* what;
    std::function<void(frmProjectParameters&)> accept;
  } cases[] = {
      {"a click on OK", [](frmProjectParameters& e) { QTest::mouseClick(e.cmdExit[editor::kOK], Qt::LeftButton); }},
      {"OK's access key",
       [](frmProjectParameters& e) { QTest::keyClick(e.cmdExit[editor::kCancel], Qt::Key_O, Qt::AltModifier); }},
      {"File > Close", [](frmProjectParameters& e) { ChooseFromTheFileMenu(e, 2); }},
      {"a click on Apply, then Cancel",
       [](frmProjectParameters& e) {
         QTest::mouseClick(e.cmdExit[editor::kApply], Qt::LeftButton);
         EXPECT_TRUE(e.isVisible());
         e.cmdExit_Click(editor::kCancel);
       }},
      {"a click back in the box, Tab and OK",
       [](frmProjectParameters& e) {
         QLineEdit* box = e.txtData[kDefaultLoadHeightBox];
         QTest::mouseClick(box, Qt::LeftButton);
         ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
         QTest::keyClick(box, Qt::Key_Tab);
         e.cmdExit_Click(editor::kOK);
       }},
  };
  const ProjectRecord before = Record();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnloadParametersEditor();  // a window shown again offscreen is not made the active one
    Record() = before;
    Show([&](frmProjectParameters& e) {
      Type(FocusBox(e, kDefaultLoadHeightBox), "5'");
      QPushButton* cancel = e.cmdExit[editor::kCancel];
      QTest::mousePress(cancel, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([&] { return cancel->hasFocus(); }, 5000));
      QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(cancel->width() / 2, -cancel->height()));
      ASSERT_TRUE(e.isVisible()) << "released off Cancel: no click";
      c.accept(e);
      EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isVisible(); }, 5000));
    });
    EXPECT_EQ(Dialogs().pending(), 0u);
    for (int k = 0; k <= 20; ++k) {
      EXPECT_FLOAT_EQ(static_cast<float>(Record().Params[LevelLoadHeight(k)]), 1.524f) << "level " << k;
    }
  }
}

// A box out of its limits stops both menu commands as it stops OK: the message, the focus back in
// the box, the editor on show and no defaults file.
TEST_F(EditorTest, ABoxOutOfItsLimitsStopsTheMenuCommands) {
  for (const int item : {2, 0}) {
    SCOPED_TRACE(item == 2 ? "File > Close" : "File > Save These Settings As Defaults");
    UnloadParametersEditor();
    const std::string folder = MakeTempFolder("program");
    plat::SetProgramFolderOverride(folder);
    Show([&](frmProjectParameters& e) {
      QLineEdit* box = FocusBox(e, 17);
      Type(box, "1\"");
      Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
      ChooseFromTheFileMenu(e, item);
      EXPECT_EQ(Dialogs().pending(), 0u);
      EXPECT_TRUE(e.isVisible());
      EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 5000));
      EXPECT_EQ(box->text(), "1'");
      EXPECT_FALSE(std::filesystem::exists(folder + "/Defaults.BYM"));
      e.cmdExit_Click(1);
    });
    plat::SetProgramFolderOverride("");
  }
}

// Tab into an option group lands on the chosen option, as option buttons do: on the Layout tab,
// the seventh Tab from the tab bar reaches "First segment is a  Rack", the option chosen, and
// Space there changes nothing. Backtab from the next group comes back to it; once the other
// option is chosen, Tab and Backtab reach that one.
TEST_F(EditorTest, TabIntoAnOptionGroupLandsOnTheChosenOption) {
  ASSERT_EQ(Record().Params[FirstSegment(0)], 2);  // a rack first
  Show([&](frmProjectParameters& e) {
    e.SSTab1->SetTab(editor::kLayoutTab);
    e.SSTab1->tabBar()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(e.optFirstSegment[1]->isChecked());
    for (int i = 0; i < 7; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.optFirstSegment[1]);
    QTest::keyClick(e.optFirstSegment[1], Qt::Key_Space);
    EXPECT_TRUE(e.optFirstSegment[1]->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.optGuidance[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), e.optFirstSegment[1]);
    // Up chooses the aisle; Tab away and back reaches it.
    QTest::keyClick(e.optFirstSegment[1], Qt::Key_Up);
    EXPECT_TRUE(e.optFirstSegment[0]->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), e.optFirstSegment[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), e.txtData[28]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.optFirstSegment[0]);
    QTest::keyClick(e.optFirstSegment[0], Qt::Key_Down);
    EXPECT_TRUE(e.optFirstSegment[1]->isChecked());
    QTest::mouseClick(e.cmdExit[0], Qt::LeftButton);  // OK
  });
  EXPECT_EQ(Record().Params[FirstSegment(0)], 2);
}

TEST_F(EditorTest, ArrowKeysStepTheBoxes) {
  ActiveMetric = true;
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, 2);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "60.961");
    box = FocusBox(e, 27);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), "-1");
    // Below the minimum after the steps: raised when the focus leaves.
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 0");
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->text(), "0");
    // The names ignore the arrows.
    box = FocusBox(e, 0);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), "Hall A");
    e.cmdExit_Click(1);
  });
}

// ---- units -----------------------------------------------------------------------------------

TEST_F(EditorTest, SwitchingUnitsConvertsEveryBox) {
  Show([&](frmProjectParameters& e) {
    e.SSTab1->SetTab(0);
    QTest::mouseClick(e.optMetric[1], Qt::LeftButton);
    EXPECT_TRUE(ActiveMetric);
    EXPECT_EQ(e.txtData[2]->text(), "60.960");
    EXPECT_EQ(e.txtData[16]->text(), "0.089");
    EXPECT_EQ(Record().Metric, 0);  // stored in the units it was shown in
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(Record().Metric, -1);
  // Shown to the millimetre, kept as stored: the box was not typed over.
  EXPECT_EQ(Record().Params[FrameWidth], 3.5 * 0.0254);
}

// A unit switch writes the boxes into the record but keeps the undo copy: Undo afterwards brings
// back the record as it was shown, the edit made before the switch undone too, in the units
// switched to.
TEST_F(EditorTest, UndoAfterAUnitSwitchGoesBackToTheRecordAsShown) {
  const PackedProjectRecord before = PackRecord(Record());
  Show([&](frmProjectParameters& e) {
    e.txtData[2]->setText("150'");
    e.optMetric[1]->click();
    EXPECT_EQ(e.txtData[2]->text(), "45.720");
    EXPECT_NE(PackRecord(Record()), before) << "the switch wrote the record";
    e.mnuEditUndo_Click();
    EXPECT_EQ(PackRecord(Record()), before);
    EXPECT_TRUE(ActiveMetric);
    EXPECT_TRUE(e.optMetric[1]->isChecked());
    EXPECT_EQ(e.txtData[2]->text(), "60.960");
    e.cmdExit_Click(1);
  });
  EXPECT_EQ(PackRecord(Record()), before);
}

// A switch the write-back refuses leaves the boxes in their units, and the buttons say so.
TEST_F(EditorTest, ARefusedUnitSwitchShowsTheUnitsOfTheBoxes) {
  Show([&](frmProjectParameters& e) {
    e.txtData[17]->setText("1\"");
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    e.optMetric[1]->click();
    EXPECT_FALSE(ActiveMetric);
    EXPECT_TRUE(e.optMetric[0]->isChecked());
    EXPECT_FALSE(e.optMetric[1]->isChecked());
    EXPECT_EQ(e.txtData[2]->text(), "200'");
    e.cmdExit_Click(1);
  });
}

// ---- colours, fonts, equipment -----------------------------------------------------------------

TEST_F(EditorTest, ColoursShowAtOnceAndReachTheRecordAsTheirKindSays) {
  plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", "4");
  Show([&](frmProjectParameters& e) {
    EXPECT_TRUE(HasColour(e.picWhse->surface().image(), 0x4080FF));
    Dialogs().ExpectColorDialog(0x00FF00);
    e.cmdChangeColour_Click(0);
    EXPECT_EQ(Record().Params[RackColour], 0x00FF00);
    EXPECT_EQ(e.cmdChangeColour[0]->property("BackColor").toInt(), 0x00FF00);
    EXPECT_TRUE(HasColour(e.picWhse->surface().image(), 0x00FF00));
    EXPECT_FALSE(HasColour(e.picWhse->surface().image(), 0x4080FF));
    // The column colour waits for OK or Apply.
    Dialogs().ExpectColorDialog(0x0000FF);
    e.cmdChangeColour_Click(3);
    EXPECT_EQ(Record().Params[ColumnColour], 0xFF00FF);
    // A cancelled dialog changes nothing.
    Dialogs().ExpectColorDialog(std::nullopt);
    e.cmdChangeColour_Click(2);
    EXPECT_EQ(e.cmdChangeColour[2]->property("BackColor").toInt(), 0xFFFF80);
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(Record().Params[ColumnColour], 0x0000FF);
  EXPECT_TRUE(dialog.CancelError);  // the main window's own common dialog served them
}

TEST_F(EditorTest, ARecordOfZerosDrawsAnEmptyPreview) {
  plat::SaveSetting("Settings", "frmProjectParameters-SSTAB1-LastValue", "4");
  Record() = ProjectRecord{};
  Record().InUse = -1;
  Show([&](frmProjectParameters& e) {
    EXPECT_EQ(e.SSTab1->Tab(), 4);
    EXPECT_FALSE(HasColour(e.picWhse->surface().image(), 0));
    e.close();
  });
  EXPECT_TRUE(Dialogs().messageBoxes().empty());
}

TEST_F(EditorTest, FontsReachTheRecordWithTheInput) {
  Show([&](frmProjectParameters& e) {
    Dialogs().ExpectFontDialog(plat::FontChoice{"  Courier New ", 10.5});
    e.cmdChangeFont_Click(1);
    EXPECT_EQ(e.lblFontName[1]->text(), "Courier New");
    EXPECT_EQ(e.lblFontSize[1]->text(), " 10.5");
    EXPECT_EQ(dialog.FontName, "  Courier New ");
    Dialogs().ExpectFontDialog(std::nullopt);
    e.cmdChangeFont_Click(0);
    EXPECT_EQ(e.lblFontName[0]->text(), "Arial");
    // A name longer than the file's 20 characters would name no font once cut: it is refused,
    // and the font chosen before stays.
    const QString sizeBefore = e.lblFontSize[0]->text();
    Dialogs().ExpectFontDialog(plat::FontChoice{"Liberation Sans Narrow", 12});
    Dialogs().ExpectMessageBox(plat::vbOK, "keeps font names of at most 20 characters; \"Liberation Sans Narrow\" has 22.");
    e.cmdChangeFont_Click(0);
    EXPECT_EQ(e.lblFontName[0]->text(), "Arial");
    EXPECT_EQ(e.lblFontSize[0]->text(), sizeBefore);
    EXPECT_EQ(plat::RTrim(Record().TitleFontName), "Arial");
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(plat::RTrim(Record().TitleFontName), "Courier New");
  EXPECT_EQ(Record().TitleFontSize, 10.5f);
  EXPECT_EQ(plat::RTrim(Record().DimensionFontName), "Arial");
}

TEST_F(EditorTest, EquipmentChosenFillsTheBoxesAndTheVehicleIsStoredWithTheInput) {
  EquipmentRecord vehicle;
  vehicle.Description = " Reach truck ";
  vehicle.RecordType = kEquipmentTypeRecord;
  vehicle.EquipmentId = 7;
  vehicle.EquipmentType = {2.8f, 3.2f, 0.15f, 0.127f, 1.2f, 1.0f, -1};
  EquipmentRecord frame;
  frame.RecordType = kEndFrameRecord;
  frame.EquipmentId = 9;
  frame.EndFrame = {1.1f, 0.09f, 6.0f, 0.0762f};
  WriteTable({vehicle, frame});
  std::vector<std::pair<int32_t, int32_t>> asked;  // EquipType, Rowdata given
  auto answer = [&](int32_t chosen) {
    Dialogs().ExpectModal(
        [&asked, chosen](QWidget& window) {
          auto& selector = static_cast<frmEquipSelect&>(window);
          asked.emplace_back(selector.EquipType, selector.Rowdata);
          selector.Rowdata = chosen;
          return 0;
        },
        "frmEquipSelect");
  };
  ActiveMetric = true;
  Show([&](frmProjectParameters& e) {
    answer(7);
    e.cmdChoose_Click(0);
    EXPECT_EQ(e.txtData[29]->text(), "2.800");
    EXPECT_EQ(e.txtData[25]->text(), "3.200");
    EXPECT_EQ(e.txtData[28]->text(), "3.200");
    EXPECT_EQ(e.txtData[27]->text(), "1");  // the number of cross aisles stays
    EXPECT_TRUE(e.optDoubleDeep[1]->isChecked());
    EXPECT_EQ(e.lblEquipment->text(), "Reach truck");
    // Cancelled: the vehicle chosen before stays.
    answer(-1);
    e.cmdChoose_Click(0);
    EXPECT_EQ(e.cmdChoose[0]->property("Tag").toString(), " 7");
    answer(9);
    e.cmdChoose_Click(4);
    EXPECT_EQ(e.txtData[17]->text(), "1.100");
    EXPECT_EQ(e.txtData[35]->text(), "0.076");
    EXPECT_EQ(Record().Params[EquipmentId], 0);  // nothing stored yet
    e.cmdExit_Click(0);
  });
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 7}, {3, 0}}));
  EXPECT_EQ(Record().Params[EquipmentId], 7);
  EXPECT_EQ(Record().Params[AisleWidth], 2.8f);
  EXPECT_EQ(Record().DoubleDeep, -1);
  EXPECT_EQ(Record().Params[FrameDepth], 1.1f);
}

// ---- help -----------------------------------------------------------------------------------

// Contents (also F1) and Glossary open their pages, editable, in the help page window over the
// editor, which stays on show.
TEST_F(EditorTest, HelpMenuOpensItsPagesEditableOverTheEditor) {
  const std::string folder = MakeTempFolder("help");
  plat::SaveSetting("Settings", "Help File Path", folder);
  const std::string name = plat::ProgramName();
  Show([&](frmProjectParameters& e) {
    const std::string expected[] = {folder + "/" + name + "-2.byq", folder + "/" + name + "-Glossary.byq"};
    for (int i = 0; i < 2; ++i) {
      ShownHelpPage shown;
      Dialogs().ExpectMessageBox(plat::vbOK, "The help file for this project does not exist");
      ExpectHelpPage(shown);
      if (i == 0) {
        QTest::keyClick(&e, Qt::Key_F1);
      } else {
        e.mnuHelpSub[1]->trigger();
      }
      EXPECT_EQ(shown.fileName, expected[i]);
      EXPECT_FALSE(shown.readOnly);
      EXPECT_EQ(shown.owner, &e);
      EXPECT_TRUE(e.isVisible());
    }
    e.cmdExit_Click(1);
  });
}

// ---- the defaults file -----------------------------------------------------------------------

TEST_F(EditorTest, SavingTheDefaultsWritesTheAcceptedRecordOnly) {
  const std::string folder = MakeTempFolder("program");
  plat::SetProgramFolderOverride(folder);
  const std::string path = folder + "/Defaults.BYM";
  Show([&](frmProjectParameters& e) {
    e.txtData[17]->setText("1\"");
    Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 1'");
    e.mnuFileSub_Click(0);
    EXPECT_FALSE(std::filesystem::exists(path));
    e.txtData[2]->setText("150'");
    e.mnuFileSub_Click(0);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(PackRecord(e.UndoRecord), PackRecord(Record()));
    e.txtData[2]->setText("100'");
    e.cmdExit_Click(1);  // back to what was saved as the defaults
  });
  plat::SetProgramFolderOverride("");
  const PackedProjectRecord packed = PackRecord(Record());
  EXPECT_EQ(ReadFile(path), std::string(reinterpret_cast<const char*>(packed.data()), packed.size()));
  EXPECT_EQ(Record().Params[AreaWidth], 45.72f);
}

// Saving the defaults accepts the input for good: Cancel, Undo and the close box go back to it,
// as they go back to what Apply stored. So the project of a file is marked changed at once (the
// program may end while the editor is on show), and its record keeps the edit however the editor
// closes then; its end asks before dropping it.
TEST_F(EditorTest, WhatSavingTheDefaultsAcceptedMarksTheProjectChangedHoweverTheEditorCloses) {
  project.State().FileName = "/projects/p.bym";
  project.caption = "/projects/p.bym";
  const struct {
    const char* what;
    int box;
    const char* text;
    std::function<bool(const ProjectRecord&)> holds;
  } edits[] = {
      {"Project Name", 0, "Renamed", [](const ProjectRecord& r) { return plat::Trim(r.ProjectName) == "Renamed"; }},
      {"Area width", 2, "150'", [](const ProjectRecord& r) { return r.Params[AreaWidth] == 45.72f; }},
  };
  const struct {
    const char* what;
    std::function<void(frmProjectParameters&)> close;
  } doors[] = {
      {"OK", [](frmProjectParameters& e) { QTest::mouseClick(e.cmdExit[editor::kOK], Qt::LeftButton); }},
      {"File > Close", [](frmProjectParameters& e) { e.mnuFileSub_Click(2); }},
      {"Apply, then Cancel",
       [](frmProjectParameters& e) {
         e.cmdExit_Click(editor::kApply);
         e.cmdExit_Click(editor::kCancel);
       }},
      {"Cancel", [](frmProjectParameters& e) { QTest::mouseClick(e.cmdExit[editor::kCancel], Qt::LeftButton); }},
      {"Escape", [](frmProjectParameters&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
      {"Undo, then Cancel",
       [](frmProjectParameters& e) {
         e.mnuEditUndo_Click();
         e.cmdExit_Click(editor::kCancel);
       }},
      {"the close box", [](frmProjectParameters& e) { e.close(); }},
      {"unloaded from code", [](frmProjectParameters&) { UnloadParametersEditor(); }},
  };
  const ProjectRecord before = Record();
  for (const auto& edit : edits) {
    for (const auto& door : doors) {
      SCOPED_TRACE(std::string(edit.what) + ", " + door.what);
      UnloadParametersEditor();  // a window shown again offscreen is not made the active one
      Record() = before;
      project.State().SaveChangesRequired = false;
      plat::SetProgramFolderOverride(MakeTempFolder("program"));
      Show([&](frmProjectParameters& e) {
        e.txtData[static_cast<size_t>(edit.box)]->setText(edit.text);
        e.mnuFileSub_Click(0);
        EXPECT_TRUE(project.State().SaveChangesRequired) << "at once";
        project.State().SaveChangesRequired = false;  // each door is held to the rule on its own
        door.close(e);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isVisible(); }, 5000));
      });
      plat::SetProgramFolderOverride("");
      EXPECT_TRUE(edit.holds(Record()));
      EXPECT_TRUE(project.State().SaveChangesRequired);
    }
  }
}

// An installed program's folder may not be written: the defaults go to the user's data folder
// without a word, and the file beside the program stays as it was.
TEST_F(EditorTest, DefaultsOfAReadOnlyProgramFolderGoToTheUsersDataFolder) {
  const std::string folder = MakeTempFolder("installed");
  plat::SetProgramFolderOverride(folder);
  WriteFile(folder + "/Defaults.BYM", "installed");
  const std::string userCopy = plat::UserDataFolder() + "/Defaults.BYM";
  Show([&](frmProjectParameters& e) {
    e.txtData[2]->setText("150'");
    WithReadOnlyDisk(folder, [&] { e.mnuFileSub_Click(0); });
    e.cmdExit_Click(1);
  });
  plat::SetProgramFolderOverride("");
  EXPECT_EQ(ReadFile(folder + "/Defaults.BYM"), "installed");
  const PackedProjectRecord packed = PackRecord(Record());
  // The installed file, shorter than a record, is covered whole by record 1.
  EXPECT_EQ(ReadFile(userCopy), std::string(reinterpret_cast<const char*>(packed.data()), packed.size()));
  std::filesystem::remove(userCopy);
}

}  // namespace
}  // namespace bym::test
