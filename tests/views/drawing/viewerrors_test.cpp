// A run-time failure inside a view goes to the project window's standard handler under the
// view's own location; after Ignore the view goes on with its next step and finishes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "tests/support/testsupport.h"
#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

struct Failure {
  const char* name;
  int view;
  const char* location;
  std::function<void(ProjectRecord&, ProjectWindowState&)> spoil;
};

const Failure kFailures[] = {
    // A segment table shorter than its count: the first flue looked up fails.
    {"PlanSegmentBeyondItsTable", 1, "frmProject - RedrawPlanView",
     [](ProjectRecord&, ProjectWindowState& w) { w.SegmentCount = int16_t(w.SegmentTable.size() + 5); }},
    {"EndSegmentBeyondItsTable", 3, "frmProject - RedrawEndView",
     [](ProjectRecord&, ProjectWindowState& w) { w.SegmentCount = int16_t(w.SegmentTable.size() + 5); }},
    // A load width of 0: loads per beam divide by zero.
    {"FrontLoadWidthOfZero", 2, "frmProject - RedrawFrontView",
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[LoadWidth] = 0; }},
    // A load depth beyond single precision gives no depth offset of the 3D style.
    {"SectionLoadDepthBeyondSinglePrecision", 4, "frmProject - ReDrawSectionView",
     [](ProjectRecord& r, ProjectWindowState&) { r.Params[LoadDepth] = 1e39; }},
};

class ViewErrors : public ViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(ViewErrors, GoToTheStandardHandlerAndIgnoreGoesOn) {
  const Failure& failure = kFailures[GetParam()];
  Compute();
  failure.spoil(Record(), window_);
  // Every failing step asks; Ignore each (as many as the rest of the drawing raises).
  for (int i = 0; i < 40; ++i) Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error ");
  const auto lines = Draw(failure.view);
  const auto& boxes = Dialogs().messageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front().title, failure.location);
  EXPECT_EQ(ErrorSource, failure.location);
  Dialogs().Clear();
  // The drawing went on to its end: the title block is there.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(CountKind(lines, "RR"), 1);
}

std::string FailureName(const ::testing::TestParamInfo<int>& info) { return kFailures[info.param].name; }

INSTANTIATE_TEST_SUITE_P(Views, ViewErrors, ::testing::Range(0, int(std::size(kFailures))), FailureName);

}  // namespace
}  // namespace bym::test
