#pragma once
// The report window's tests: a main window whose active project window is a project of the
// tests, with its record in the program's ProjectRecords.
#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "tests/reports/content/reporttesting.h"
#include "tests/support/fakewindows.h"

namespace bym::test {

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
    window.State() = deep.window;
    window.State().MDINumber = 2;
    window.State().FileName = "/home/user/Deep.bym";
    window.PostAreaInfo();
    main.active = &window;
    MainWindow = &main;
    ActiveMetric = true;
  }
  void TearDown() override {
    MainWindow = nullptr;
    AreaSegments.clear();
  }

  // The report built outside any window, as bym-dump builds and prints it.
  std::string Expected(const std::string& formType) {
    plat::FlexGridData grid;
    BuildReport(grid, CurrentReportSources(formType, window.State().MaxRows,
                                           ActiveProjectOf(window.State())));
    return GridText(grid);
  }

  PostingProjectWindow window;
  FakeMainWindow main;
};

}  // namespace bym::test
