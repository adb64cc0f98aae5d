#pragma once
// A main window on the headless platform, with a fresh module state, for each test.
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/modulestate.h"
#include "mainwindow/frmmain.h"
#include "platform/runtime/settings.h"
#include "project/projectfile.h"
#include "records/builtindefaults.h"
#include "tests/support/testsupport.h"
#include "views/frmproject.h"

namespace bym::test {

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectRecords.assign(1, ProjectRecord{});
    ActiveMetric = false;
    OutputBusy = false;
  }
  void TearDown() override {
    if (main) {
      // Whatever the test left open closes without questions.
      for (frmProject* w : main->ProjectWindows()) w->State().SaveChangesRequired = false;
      main->close();
      main.reset();
    }
    MainWindow = nullptr;
  }

  // A second run for this user: the first-run marker is already stored.
  static void SeedSecondRun() { plat::SaveSetting("Settings", "Display Pallet Outlines", "True"); }

  // File New. A new project opens its parameters editor, which the user here closes unchanged.
  static void NewProject(frmMain& w) {
    Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
    w.mnuFileNew_Click();
  }

  frmMain& Open(const std::string& commandLine = {}) {
    main = std::make_unique<frmMain>();
    MainWindow = main.get();
    main->SetFileName(commandLine);
    return *main;
  }

  // The main window, shown and active, with the project of the built-in defaults (feet and
  // inches, or metres with `metric`) written to `path` and opened, drawn in the plan view.
  frmProject& OpenDefaultProject(const std::string& path, bool metric = false) {
    ProjectRecord record;
    ApplyBuiltInDefaultFields(record);
    ApplyBuiltInDefaultParams(record);
    record.ProjectName = "Default";
    record.DimensionFontSize = 8;
    record.TitleFontSize = 8;
    if (metric) record.Metric = -1;
    WriteFile(path, PackProjectFile(record, {0}, {0}, {false}));
    frmMain& w = Open();
    w.show();
    w.Form_Activate();
    w.LoadNewProject(path);
    frmProject& window = *w.ProjectWindows().at(0);
    window.RedrawProjectView(1, false);
    return window;
  }

  // The items of a menu as "name|caption|shortcut|checked", separators "name|-".
  static std::vector<std::string> Items(const QMenu* menu) {
    std::vector<std::string> items;
    for (const QAction* a : menu->actions()) {
      std::string name = a->objectName().toStdString();
      if (a->property("Index").isValid()) name += "(" + std::to_string(a->property("Index").toInt()) + ")";
      if (a->isSeparator()) {
        items.push_back(name + "|-");
        continue;
      }
      std::string line = name + "|" + a->text().toStdString() + "|" + a->shortcut().toString().toStdString();
      if (a->isCheckable()) line += a->isChecked() ? "|checked" : "|unchecked";
      items.push_back(line);
    }
    return items;
  }

  std::unique_ptr<frmMain> main;
};

// A file of the given size whose first record has `inUse`.
std::string WriteProjectLikeFile(const std::string& path, int16_t inUse, size_t size = PackedRecord::Size);

}  // namespace bym::test
