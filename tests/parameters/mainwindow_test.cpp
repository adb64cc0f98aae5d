// The parameters editor in the real main window, headless: a new project opens it, Apply
// recalculates and redraws the project (the status bar follows), OK closes it, F4 on the
// project window opens it again on the same project, Cancel puts the record back byte for
// byte, and the editor lives until the main window closes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/modulestate.h"
#include "mainwindow/frmmain.h"
#include "parameters/frmprojectparameters.h"
#include "platform/keycodes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "records/paramindex.h"
#include "tests/support/testsupport.h"
#include "views/frmproject.h"

namespace bym::test {
namespace {

namespace fs = std::filesystem;
using namespace ParamIndex;

class EditorInTheMainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectRecords.assign(1, ProjectRecord{});
    ActiveMetric = false;
    OutputBusy = false;
    plat::SaveSetting("Settings", "Display Pallet Outlines", "True");  // not the first run
    // A program folder without a defaults file; the tools library stays beside it.
    const std::string library = plat::JoinPath(plat::ProgramFolder(), "libZorYltTools01.so");
    const std::string folder = MakeTempFolder("program");
    fs::create_symlink(library, folder + "/libZorYltTools01.so");
    plat::SetProgramFolderOverride(folder);
    main = std::make_unique<frmMain>();
    MainWindow = main.get();
    main->show();
    QApplication::processEvents();  // the first activation
    ASSERT_TRUE(main->ActivatedOnce);
  }
  void TearDown() override {
    for (frmProject* w : main->ProjectWindows()) w->State().SaveChangesRequired = false;
    main->close();
    main.reset();
    MainWindow = nullptr;
    plat::SetProgramFolderOverride("");
  }

  std::string Panel(int k) const { return main->Panels[static_cast<size_t>(k)]->text().toStdString(); }

  std::unique_ptr<frmMain> main;
};

TEST_F(EditorInTheMainWindow, ANewProjectIsEditedAppliedAndClosed) {
  std::vector<std::string> usable;
  frmProjectParameters* shown = nullptr;
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& e = static_cast<frmProjectParameters&>(window);
        shown = &e;
        e.show();
        EXPECT_EQ(e.MDINumber, 1);
        EXPECT_EQ(e.txtData[0]->text(), "Project 1");
        EXPECT_EQ(e.txtData[2]->text(), "200'");
        e.txtData[0]->setText("North Hall");
        e.cmdExit_Click(2);  // Apply
        usable.push_back(Panel(0));
        e.txtData[2]->setText("100'");
        e.cmdExit_Click(2);
        usable.push_back(Panel(0));
        e.txtData[3]->setText("80'");
        e.cmdExit_Click(0);  // OK
        EXPECT_FALSE(e.isVisible());
        usable.push_back(Panel(0));
        return 0;
      },
      "frmProjectParameters");
  main->mnuFileNew_Click();
  ASSERT_EQ(main->ProjectWindows().size(), 1u);
  frmProject* window = main->ProjectWindows()[0];
  // Each Apply recalculated and redrew: half the width holds fewer positions. OK left the
  // redraw to the main window, which made it when the editor had closed.
  ASSERT_EQ(usable.size(), 3u);
  EXPECT_EQ(usable[0].rfind("Usable Positions ", 0), 0u) << usable[0];
  EXPECT_NE(usable[0], usable[1]);
  EXPECT_EQ(usable[1], usable[2]);
  EXPECT_NE(Panel(0), usable[2]);  // the depth of 80 feet, after OK
  EXPECT_EQ(window->State().RecalculateRequired, kResultsCurrent);
  EXPECT_EQ(window->Caption(), "North Hall");
  EXPECT_TRUE(window->State().SaveChangesRequired);
  EXPECT_EQ(ProjectRecords[1].Params[AreaWidth], 30.48f);
  EXPECT_EQ(ProjectRecords[1].Params[AreaDepth], 24.384f);
  // Hidden, not unloaded.
  EXPECT_EQ(LoadedParametersEditor(), shown);
}

// File > New (Ctrl+N): the name the user types at once, before any Tab, names the new project.
TEST_F(EditorInTheMainWindow, ANewProjectsNameTypedAtOnceNamesIt) {
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& e = static_cast<frmProjectParameters&>(window);
        e.show();
        e.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 5000));
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused, e.txtData[0]);
        if (focused) QTest::keyClicks(focused, "North Hall");
        e.cmdExit_Click(0);  // OK
        return 0;
      },
      "frmProjectParameters");
  main->MenuItem("mnuFileNew")->trigger();
  ASSERT_EQ(main->ProjectWindows().size(), 1u);
  EXPECT_EQ(plat::Trim(ProjectRecords[1].ProjectName), "North Hall");
  EXPECT_EQ(main->ProjectWindows()[0]->Caption(), "North Hall");
}

// A project whose name is left empty keeps a caption that names it: the question before its
// window closes says which project it is about.
TEST_F(EditorInTheMainWindow, AProjectWithoutANameIsNamedByItsWindow) {
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& e = static_cast<frmProjectParameters&>(window);
        e.show();
        e.txtData[0]->setText("");
        e.cmdExit_Click(0);  // OK
        return 0;
      },
      "frmProjectParameters");
  main->mnuFileNew_Click();
  ASSERT_EQ(main->ProjectWindows().size(), 1u);
  frmProject* window = main->ProjectWindows()[0];
  EXPECT_EQ(plat::Trim(ProjectRecords[1].ProjectName), "");
  EXPECT_EQ(window->Caption(), "Project 1");

  Dialogs().ExpectMessageBox(plat::vbCancel);
  main->mnuFileClose_Click();
  ASSERT_FALSE(Dialogs().messageBoxes().empty());
  EXPECT_EQ(Dialogs().messageBoxes().back().prompt, "Do you want to save the changes you made to Project 1");
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Project 1");
  EXPECT_EQ(main->ProjectWindows().size(), 1u);

  // A project saved to a file is named by its file once its name is emptied.
  window->State().FileName = MakeTempFolder("unnamed") + "/Store.bym";
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& e = static_cast<frmProjectParameters&>(window);
        e.show();
        EXPECT_EQ(e.txtData[0]->text(), "");
        e.cmdExit_Click(0);
        return 0;
      },
      "frmProjectParameters");
  main->mnuProjectParameters_Click();
  EXPECT_EQ(window->Caption(), window->State().FileName);
  Dialogs().ExpectMessageBox(plat::vbCancel);
  main->mnuFileClose_Click();
  EXPECT_EQ(Dialogs().messageBoxes().back().prompt,
            "Do you want to save the changes you made to " + window->State().FileName);
}

TEST_F(EditorInTheMainWindow, F4OpensTheEditorAndCancelRestoresTheRecordByteForByte) {
  Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
  main->mnuFileNew_Click();
  frmProject* window = main->ProjectWindows()[0];
  window->State().SaveChangesRequired = false;
  const PackedProjectRecord before = PackRecord(ProjectRecords[1]);
  Dialogs().ExpectModal(
      [&](QWidget& w) {
        auto& e = static_cast<frmProjectParameters&>(w);
        e.show();
        e.txtData[2]->setText("150'");
        e.txtData[40]->setText("3'");
        e.optDoubleDeep[1]->setChecked(true);
        e.optMetric[1]->click();  // a unit switch writes the record
        Dialogs().ExpectColorDialog(0x123456);
        e.cmdChangeColour_Click(0);  // and so does the racking colour
        e.cmdExit_Click(1);
        return 0;
      },
      "frmProjectParameters");
  window->Form_KeyDown(plat::vk::F4, 0);
  EXPECT_EQ(PackRecord(ProjectRecords[1]), before);
  EXPECT_FALSE(window->State().SaveChangesRequired);
  EXPECT_FALSE(ActiveMetric);
  // The toolbar's "Project" opens it on the active project as well.
  Dialogs().ExpectModal(
      [&](QWidget& w) {
        EXPECT_EQ(static_cast<frmProjectParameters&>(w).MDINumber, 1);
        return 0;
      },
      "frmProjectParameters");
  main->tbToolBar_ButtonClick("Project");
}

// F4 on Project 1 and OK, then F4 on Project 2 and Cancel: the window system's word that the
// editor became active, arriving after OK hid it, begins no showing, so the second one loads
// Project 2 and Cancel puts Project 2's own record back.
TEST_F(EditorInTheMainWindow, ASecondShowingTakesItsOwnProjectsRecord) {
  for (int k = 0; k < 2; ++k) {
    Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
    main->mnuFileNew_Click();
  }
  const std::vector<frmProject*> windows = main->ProjectWindows();
  ASSERT_EQ(windows.size(), 2u);
  const PackedProjectRecord second = PackRecord(ProjectRecords[2]);
  for (const int slot : {1, 2}) {
    Dialogs().ExpectModal(
        [&](QWidget& w) {
          auto& e = static_cast<frmProjectParameters&>(w);
          e.show();
          e.activateWindow();
          EXPECT_EQ(e.txtData[0]->text().toStdString(), "Project " + std::to_string(slot));
          e.txtData[2]->setText("150'");
          e.cmdExit_Click(slot == 1 ? 0 : 1);
          return 0;
        },
        "frmProjectParameters");
    main->ShowProjectParameters(slot);
  }
  EXPECT_EQ(ProjectRecords[1].Params[AreaWidth], 45.72f);
  EXPECT_EQ(PackRecord(ProjectRecords[2]), second);
}

// p.bym, saved: F4, "Renamed" as its name, File > Save These Settings As Defaults, then OK or
// Cancel. The project keeps the name (the caption shows it after OK), and File > Close asks
// before the project goes.
TEST_F(EditorInTheMainWindow, SavedAsDefaultsTheEditIsAskedAboutAtCloseAfterOKOrCancel) {
  Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
  main->mnuFileNew_Click();
  frmProject* window = main->ProjectWindows()[0];
  const std::string path = MakeTempFolder("projects") + "/p.bym";
  window->State().FileName = path;
  ASSERT_TRUE(window->SaveFile());
  const ProjectRecord saved = ProjectRecords[1];
  // Cancel keeps the input the defaults took, and the window shows its name as after OK.
  for (const int button : {0, 1}) {
    SCOPED_TRACE(button == 0 ? "OK" : "Cancel");
    const std::string caption = "Renamed";
    ProjectRecords[1] = saved;
    window->SetCaption(path);
    window->State().SaveChangesRequired = false;
    Dialogs().ExpectModal(
        [&](QWidget& w) {
          auto& e = static_cast<frmProjectParameters&>(w);
          e.show();
          e.txtData[0]->setText("Renamed");
          e.mnuFileSub_Click(0);
          e.cmdExit_Click(button);
          return 0;
        },
        "frmProjectParameters");
    window->Form_KeyDown(plat::vk::F4, 0);
    EXPECT_EQ(plat::Trim(ProjectRecords[1].ProjectName), "Renamed");
    EXPECT_EQ(window->Caption(), caption);
    Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to " + caption);
    main->mnuFileClose_Click();
    EXPECT_EQ(Dialogs().pending(), 0u);
    EXPECT_EQ(main->ProjectWindows().size(), 1u);
  }
}

TEST_F(EditorInTheMainWindow, TheEditorGoesWithTheMainWindowAndWithNewBuiltInDefaults) {
  Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
  main->mnuProjectParameters_Click();  // no project yet: a new one, with its editor
  ASSERT_EQ(main->ProjectWindows().size(), 1u);
  QPointer<frmProjectParameters> first = LoadedParametersEditor();
  ASSERT_TRUE(first);
  // A second new project's built-in defaults unload the hidden editor; a fresh one is shown.
  frmProjectParameters* second = nullptr;
  Dialogs().ExpectModal(
      [&](QWidget& w) {
        second = &static_cast<frmProjectParameters&>(w);
        return 0;
      },
      "frmProjectParameters");
  main->mnuFileNew_Click();
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(LoadedParametersEditor(), second);
  for (frmProject* w : main->ProjectWindows()) w->State().SaveChangesRequired = false;
  main->close();
  EXPECT_EQ(LoadedParametersEditor(), nullptr);
}

}  // namespace
}  // namespace bym::test
