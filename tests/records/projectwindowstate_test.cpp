/*
 * Checks the state a project window starts with and returns to after a reset: each per-row list
 * keeps just its element zero and the segment table one blank entry. It also checks the caption,
 * which falls back from the trimmed project name to the file name to a numbered new-project
 * caption.
 */
#include "records/projectwindowstate.h"

#include <gtest/gtest.h>

namespace bym {
namespace {

TEST(ProjectWindowState, ANewWindowHasOnlyElementZero) {
  ProjectWindowState w;
  EXPECT_EQ(w.RecalculateRequired, kNeverComputed);
  EXPECT_FALSE(w.SaveChangesRequired);
  EXPECT_FALSE(w.ClearCustomValues);
  EXPECT_EQ(w.ZoomFactor, 1.0f);
  EXPECT_EQ(w.AisleWidths.size(), 1u);
  EXPECT_EQ(w.FlueWidths.size(), 1u);
  EXPECT_EQ(w.RowDeleted.size(), 1u);
  ASSERT_EQ(w.SegmentTable.size(), 1u);
  EXPECT_EQ(w.SegmentTable[0].Kind, ' ');
  EXPECT_EQ(w.SegmentTable[0].Start, 0.0f);
  EXPECT_EQ(w.SegmentCount, 0);
}

TEST(ProjectWindowState, ResetsDropEverythingButElementZero) {
  ProjectWindowState w;
  // Zero and -1 are appended as real values, so the reset is seen by size alone, not by matching a
  // default.
  w.AisleWidths.push_back(0.0f);  // a real width of zero, not the default
  w.FlueWidths.push_back(-1.0f);
  w.RowDeleted.push_back(true);
  w.SegmentTable.push_back({0, 3.2f, 1, 0, 0, 'A'});
  w.SegmentCount = 1;
  w.ResetCustomLists();
  w.ResetSegments();
  EXPECT_EQ(w.AisleWidths.size(), 1u);
  EXPECT_EQ(w.RowDeleted.size(), 1u);
  EXPECT_EQ(w.SegmentTable.size(), 1u);
  EXPECT_EQ(w.SegmentCount, 0);
}

TEST(ProjectWindowState, TheCaptionIsTheProjectNameOrElseTheFileOrElseANewProjects) {
  const struct {
    const char* name;
    const char* file;
    const char* caption;
  } cases[] = {
      {"  Hall A  ", "", "Hall A"},
      {"Hall A", "/projects/Store.bym", "Hall A"},
      {"", "/projects/Store.bym", "/projects/Store.bym"},
      {"     ", "/projects/Store.bym", "/projects/Store.bym"},
      {"", "", "Project 3"},
      {"   ", "", "Project 3"},
  };
  // MDINumber 3 is what the fallback numbers, giving Project 3 when name and file are both blank;
  // a file name is shown whole, path included.
  for (const auto& c : cases) {
    ProjectWindowState w;
    w.MDINumber = 3;
    w.FileName = c.file;
    EXPECT_EQ(ProjectNameCaption(w, c.name), c.caption) << "'" << c.name << "' " << c.file;
  }
  EXPECT_EQ(NewProjectCaption(12), "Project 12");
}

}  // namespace
}  // namespace bym
