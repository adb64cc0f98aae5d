#pragma once
// The parameters editor over a main window of the test's own: one project in slot 1 with the
// built-in defaults, shown in its project window (which counts its redraws), an equipment table
// of a few rows, and the editor shown through the scripted modal windows so each test plays its
// user while it is on show.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modulestate.h"
#include "parameters/fields/parameterfields.h"
#include "parameters/frmprojectparameters.h"
#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/runtime/settings.h"
#include "records/builtindefaults.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"

namespace bym::test {

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectRecord record;
    ApplyBuiltInDefaultFields(record);
    ApplyBuiltInDefaultParams(record);
    record.ProjectName = "Hall A";
    record.UserName = "Kim";
    record.DimensionFontSize = 8;
    record.TitleFontSize = 8;
    ProjectRecords.assign(2, ProjectRecord{});
    ProjectRecords[1] = record;
    ActiveMetric = false;
    project.window = &projectWidget;
    project.caption = "Project 1";
    project.State().MDINumber = 1;
    main.window = &mainWidget;
    main.active = &project;
    main.dialog = &dialog;
    main.CheckOnly({});
    MainWindow = &main;
    tableFolder = MakeTempFolder("tables");
    plat::SaveSetting("Settings", "Equipment File Path", tableFolder);
  }
  void TearDown() override {
    UnloadParametersEditor();
    EXPECT_EQ(project.printedRedraws, 0) << "the editor redraws the screen, never prints";
    MainWindow = nullptr;
    ActiveMetric = false;
  }

  ProjectRecord& Record() { return ProjectRecords[1]; }

  // Shows the editor on slot 1; `user` plays the user while it is on show (the window shown and
  // active). Returns when the showing ends.
  void Show(const std::function<void(frmProjectParameters&)>& user) {
    Dialogs().ExpectModal(
        [&](QWidget& window) {
          auto& editor = static_cast<frmProjectParameters&>(window);
          editor.show();
          editor.activateWindow();
          EXPECT_TRUE(QTest::qWaitForWindowActive(&editor, 5000));
          user(editor);
          return 0;
        },
        "frmProjectParameters");
    ShowParametersEditor(1, nullptr);
  }

  // The focus in box `box`, on its own tab.
  static QLineEdit* FocusBox(frmProjectParameters& editor, int box) {
    QLineEdit* line = editor.txtData[static_cast<size_t>(box)];
    editor.SSTab1->SetTab(TabOf(box));
    line->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(line->hasFocus()) << box;
    return line;
  }
  static int TabOf(int box) { return FieldOf(box).tab; }

  // Types `text` over the box's text.
  static void Type(QLineEdit* box, const std::string& text) {
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
  }

  // The main window with its common dialog, and its one project window, which counts its redraws.
  QWidget mainWidget;
  QWidget projectWidget;
  plat::CommonDialog dialog;
  FakeProjectWindow project;
  FakeMainWindow main;
  std::string tableFolder;
};

}  // namespace bym::test
