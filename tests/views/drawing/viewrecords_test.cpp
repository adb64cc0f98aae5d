// The export records of the four views for the default project and its variants, line by line
// against the records worked out from the views' rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "core/modulestate.h"
#include "tests/views/drawing/expectedrecord.h"
#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

// One named change to the project record, its window state or the View options, made before the
// layout is computed; Default's empty body keeps the defaults of the fixture.
struct Variant {
  const char* name;
  std::function<void(ProjectRecord&, ProjectWindowState&, std::map<ViewOption, bool>&)> apply;
};

// The position in this array is the first test parameter, and CaseName reads the names from the
// same array; the eleven variants times views 1 to 4 give 44 cases.
const Variant kVariants[] = {
    {"Default", [](ProjectRecord&, ProjectWindowState&, auto&) {}},
    {"DoubleDeep", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.DoubleDeep = -1; }},
    {"AisleFirst", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[FirstSegment(0)] = 1; }},
    {"RailGuidance", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.GuidanceType = 1; }},
    {"RailGuidanceDoubleDeep",
     [](ProjectRecord& r, ProjectWindowState&, auto&) {
       r.GuidanceType = 1;
       r.DoubleDeep = -1;
     }},
    {"WireGuidance", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.GuidanceType = 2; }},
    {"DeletedRow",
     [](ProjectRecord& r, ProjectWindowState& w, auto&) {
       r.GuidanceType = 1;
       // The lists are indexed from 1, so this marks row 2 as deleted.
       w.RowDeleted = {false, false, true};
     }},
    {"Metric", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Metric = -1; }},
    {"Rotated", [](ProjectRecord& r, ProjectWindowState&, auto&) { r.Params[AreaRotated] = 1; }},
    {"FirstBeamRaised3D",
     [](ProjectRecord& r, ProjectWindowState&, auto& options) {
       // 0.2032 m is 8 inches (8 × 0.0254).
       r.Params[FirstBeamHeight] = 0.2032;
       options[ViewOption::ThreeDMode] = true;
     }},
    {"OptionsOff",
     [](ProjectRecord&, ProjectWindowState&, auto& options) {
       for (ViewOption o : {ViewOption::Grid, ViewOption::Dimensions, ViewOption::TitleBlock, ViewOption::PalletOutlines,
                            ViewOption::UnusedSpace}) {
         options[o] = false;
       }
     }},
};

class ViewRecords : public ViewTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ViewRecords, MatchTheRules) {
  // The parameter is (variant index, view number); for example, (3, 2) is rail guidance in view 2.
  const Variant& variant = kVariants[std::get<0>(GetParam())];
  const int view = std::get<1>(GetParam());
  variant.apply(Record(), window_, main_.options);
  // ActiveMetric was set in SetUp from the default record, so it is read again here in case the
  // Metric variant changed the units.
  ActiveMetric = Record().Metric != 0;
  Compute();
  const std::vector<ExportRecordLine> lines = Draw(view);
  // The frame's scale, origin and height are read after Draw, so the expected drawing uses the
  // same placement the drawing chose.
  ModelInput input{Record(), window_, main_.options,
                   {frame_->DrawScale, frame_->OriginX, frame_->OriginY, frame_->DrawHeight, picture_->ScaleWidth(),
                    picture_->ScaleHeight()}};
  EXPECT_TRUE(RecordMatches(lines, ExpectedDrawing(view, input)));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
  // Entry 0 is empty because views run from 1 to 4; for example, (3, 2) is named
  // "RailGuidanceFront".
  static const char* const views[] = {"", "Plan", "Front", "End", "Section"};
  return std::string(kVariants[std::get<0>(info.param)].name) + views[std::get<1>(info.param)];
}

// Range's upper end is excluded, so views 1 to 4 and every variant index are covered.
INSTANTIATE_TEST_SUITE_P(Views, ViewRecords,
                         ::testing::Combine(::testing::Range(0, int(std::size(kVariants))), ::testing::Range(1, 5)),
                         CaseName);

}  // namespace
}  // namespace bym::test
