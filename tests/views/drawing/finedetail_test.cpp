// Detail finer than a pixel: a 10 km main beam puts thousands of loads on each beam, a 10 km area
// thousands of bays in each run, columns every few centimetres thousands of lines; each under a
// pixel on the picture. The views draw such loads, bays and columns as blocks instead of one by
// one, and the ordinary project still draws every one of them.
#include <gtest/gtest.h>

#include <cmath>

#include "records/paramindex.h"
#include "tests/support/testsupport.h"
#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

// The absurd beam overflows some of the layout's counts: those errors are trapped and ignored.
class FineDetailTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    plat::SetBoxBackend(&boxes_);
  }
  void TearDown() override {
    plat::SetBoxBackend(&Dialogs());
    ViewTest::TearDown();
  }
  IgnoringBoxes boxes_;
};

TEST_F(FineDetailTest, LoadsUnderAPixelAreDrawnAsOneBlockPerBeam) {
  Compute();
  const int planBoxes = static_cast<int>(Draw(1).size());
  Record().Params[BeamLength(1)] = 9999.99;  // some 9,800 loads of 40" on each beam
  Compute();
  ASSERT_GT(Record().Results[ResultIndex::LoadsPerBeam(1)], 9000);
  for (int view = 1; view <= 4; ++view) {
    EXPECT_LT(Draw(view).size(), 20000u) << "view " << view;
  }
  // The default project's loads are many pixels wide: each is drawn.
  EXPECT_GT(planBoxes, 1000);
}

// A 10 by 10 km area puts some 2,700 bays of about a third of a pixel in each run of its 2,000
// rows: each run is drawn as one block, not bay by bay.
TEST_F(FineDetailTest, BaysUnderAPixelAreDrawnAsOneBlockPerRun) {
  Record().Params[AreaWidth] = 10000;
  Record().Params[AreaDepth] = 10000;
  Option(ViewOption::BuildingColumns, false);
  Compute();
  ASSERT_GT(Record().Results[ResultIndex::BayCounts(0)], 1000);
  const std::vector<ExportRecordLine> plan = Draw(1);
  // Each section of each row: its two beam outlines and its closing frame, white; the block over
  // its bays, black. The area's outline is the one other white box.
  int rows = 0;
  for (int j = 1; j <= window_.SegmentCount; ++j) rows += window_.SegmentTable[size_t(j)].Kind == 'R';
  int sections = int(Record().Results[ResultIndex::RunsPerRow]);
  for (int t = 1; t <= 3; ++t) sections += Record().Results[ResultIndex::BayCounts(t)] > 0;
  EXPECT_EQ(CountBoxes(plan, 0xFFFFFF), 3 * rows * sections + 1);
  EXPECT_LT(plan.size(), 100000u);
}

// Columns every 5 cm over 2 km: lines of columns closer than a pixel are drawn once per pixel
// row, and the columns of a line as one band.
TEST_F(FineDetailTest, ColumnsUnderAPixelAreDrawnAsBands) {
  Record().Params[AreaWidth] = 2000;
  Record().Params[AreaDepth] = 2000;
  Record().Params[ColumnSpacingX] = 0.05;
  Record().Params[ColumnSpacingY] = 0.05;
  Option(ViewOption::BuildingColumns, true);
  Compute();
  const std::vector<ExportRecordLine> plan = Draw(1);
  // At most one line of columns per pixel row of the 10,000-twip picture (15 twips a pixel).
  const int columns = CountBoxes(plan, int32_t(std::lround(Record().Params[ColumnColour]))) + CountBoxes(plan, 0xFF00);
  EXPECT_GT(columns, 0);
  EXPECT_LE(columns, 10000 / 15);
}

}  // namespace
}  // namespace bym::test
