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

#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "parameters/fields/parameterfields.h"
#include "parameters/frmprojectparameters.h"
#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/runtime/settings.h"
#include "project/record/builtindefaults.h"
#include "tests/support/testsupport.h"

namespace bym::test {

class EditedProjectWindow : public ProjectWindowApi {
public:
  ProjectWindowState& State() override { return state; }
  QWidget* Window() override { return &widget; }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& text) override { caption = text; }
  bool CloseWindow() override { return true; }
  bool LoadFile() override { return true; }
  bool SaveFile() override { return true; }
  void PostAreaInfo() override {}
  void RedrawProjectView(int32_t viewType, bool printit) override {
    redraws.push_back(viewType);
    EXPECT_FALSE(printit);
  }
  void MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  QImage PictureImage() const override { return {}; }

  ProjectWindowState state;
  std::string caption = "Project 1";
  std::vector<int32_t> redraws;
  QWidget widget;
};

class EditorMainWindow : public MainWindowApi {
public:
  QWidget* Window() override { return &widget; }
  void SetFileName(const std::string&) override {}
  std::string FileName() const override { return {}; }
  bool ViewOptionChecked(ViewOption) const override { return false; }
  void SetStatusPanel(int, const std::string&) override {}
  void SetWhatIsIt(const std::string&) override {}
  void SetCoordinates(const std::string&) override {}
  void mnuFileSave_Click() override {}
  ProjectWindowApi* ActiveForm() override { return &project; }
  plat::CommonDialog* CommonDialog1() override { return &dialog; }

  EditedProjectWindow project;
  plat::CommonDialog dialog;
  QWidget widget;
};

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
    main.project.state.MDINumber = 1;
    MainWindow = &main;
    tableFolder = MakeTempFolder("tables");
    plat::SaveSetting("Settings", "Equipment File Path", tableFolder);
  }
  void TearDown() override {
    UnloadParametersEditor();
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
    editor.SSTab1->setTab(TabOf(box));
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

  EditorMainWindow main;
  std::string tableFolder;
};

}  // namespace bym::test
