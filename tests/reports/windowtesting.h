#pragma once
// The report window's tests: a main window whose active project window is a project of the
// tests, with its record in the program's ProjectRecords.
#include <QImage>

#include <gtest/gtest.h>

#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "tests/reports/reporttesting.h"

namespace bym::test {

class FakeProjectWindow : public ProjectWindowApi {
public:
  ProjectWindowState state;
  int posted = 0;
  ProjectWindowState& State() override { return state; }
  QWidget* Window() override { return nullptr; }
  std::string Caption() const override { return {}; }
  void SetCaption(const std::string&) override {}
  bool CloseWindow() override { return true; }
  bool LoadFile() override { return true; }
  bool SaveFile() override { return true; }
  void PostAreaInfo() override {
    ++posted;
    AreaSegments = state.SegmentTable;
    state.MaxRows = state.SegmentCount;
  }
  void RedrawProjectView(int32_t, bool) override {}
  void MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  QImage PictureImage() const override { return {}; }
};

class FakeMainWindow : public MainWindowApi {
public:
  ProjectWindowApi* active = nullptr;
  QWidget* Window() override { return nullptr; }
  void SetFileName(const std::string&) override {}
  std::string FileName() const override { return {}; }
  bool ViewOptionChecked(ViewOption) const override { return true; }
  void SetStatusPanel(int, const std::string&) override {}
  void SetWhatIsIt(const std::string&) override {}
  void SetCoordinates(const std::string&) override {}
  void mnuFileSave_Click() override {}
  ProjectWindowApi* ActiveForm() override { return active; }
};

// Slot 1: the default project in feet and inches; slot 2: double deep, rail guided, in metres,
// the active project window, saved as "/home/user/Deep.bym", its segments posted.
class ReportWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectRecords.assign(1, ProjectRecord{});
    ProjectRecords.push_back(Computed(DefaultProject(), false).record);
    Project deep = DefaultProject();
    deep.record.DoubleDeep = -1;
    deep.record.GuidanceType = 1;
    deep = Computed(deep, true);
    ProjectRecords.push_back(deep.record);
    window.state = deep.window;
    window.state.MDINumber = 2;
    window.state.FileName = "/home/user/Deep.bym";
    window.PostAreaInfo();
    main.active = &window;
    MainWindow = &main;
    ActiveMetric = true;
  }
  void TearDown() override {
    MainWindow = nullptr;
    AreaSegments.clear();
  }

  // The report built outside any window, as bym-dump builds it.
  TextGrid Expected(const std::string& formType) {
    TextGrid grid;
    BuildReport(grid, CurrentReportSources(formType, window.state.MaxRows));
    return grid;
  }

  FakeProjectWindow window;
  FakeMainWindow main;
};

}  // namespace bym::test
