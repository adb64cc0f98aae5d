// Detail finer than a pixel: a 10 km main beam puts thousands of loads on each beam, a 10 km area
// thousands of bays in each run, columns every few centimetres thousands of lines; each under a
// pixel on the picture. The views paint such loads, bays and columns as blocks instead of one by
// one, and the ordinary project still paints every one of them. The export record is drawn on
// the same picture but holds every shape on its own (down to a millimetre apart), since a DXF or
// PDF drawing is looked at at any size: an area the editor takes, 200 by 800 m, paints its
// pallets as blocks while its record holds each of them, and its painting is the same with and
// without a record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "records/paramindex.h"
#include "tests/support/testsupport.h"
#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

constexpr uint32_t kWhitePixel = 0xFFFFFF;

std::vector<std::string> Texts(const std::vector<plat::RecordedOp>& ops) {
  std::vector<std::string> texts;
  for (const plat::RecordedOp& op : ops) texts.push_back(op.ToString());
  return texts;
}

// The pallet outlines a plan recorded: white boxes drawn transparent, one load deep.
int RecordedPallets(const std::vector<ExportRecordLine>& lines, double loadDepth) {
  int count = 0;
  for (const ExportRecordLine& line : lines) {
    count += line.Kind() == "R" && line.Number(6) == kWhitePixel && line.Field(7) == " 1 " &&
             std::fabs(line.Number(5) - line.Number(3) - loadDepth) < 0.01;
  }
  return count;
}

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

TEST_F(FineDetailTest, LoadsUnderAPixelArePaintedAsOneBlockPerBeam) {
  Compute();
  const size_t planShapes = Paint(1).size();
  Record().Params[BeamLength(1)] = 9999.99;  // some 9,800 loads of 40" on each beam
  Compute();
  ASSERT_GT(Record().Results[ResultIndex::LoadsPerBeam(1)], 9000);
  for (int view = 1; view <= 4; ++view) {
    EXPECT_LT(Paint(view).size(), 20000u) << "view " << view;
  }
  // The default project's loads are many pixels wide: each is painted.
  EXPECT_GT(planShapes, 1000u);
}

// A 10 by 10 km area puts some 2,700 bays of about a third of a pixel in each run of its 2,000
// rows: each run is painted as one block, not bay by bay.
TEST_F(FineDetailTest, BaysUnderAPixelArePaintedAsOneBlockPerRun) {
  Record().Params[AreaWidth] = 10000;
  Record().Params[AreaDepth] = 10000;
  Option(ViewOption::BuildingColumns, false);
  Compute();
  ASSERT_GT(Record().Results[ResultIndex::BayCounts(0)], 1000);
  const std::vector<plat::RecordedOp> plan = Paint(1);
  // Each section of each row: its two beam outlines and its closing frame, white; the block over
  // its bays, black. The area's outline is the one other white box.
  int rows = 0;
  for (int j = 1; j <= window_.SegmentCount; ++j) rows += window_.SegmentTable[size_t(j)].Kind == 'R';
  int sections = int(Record().Results[ResultIndex::RunsPerRow]);
  for (int t = 1; t <= 3; ++t) sections += Record().Results[ResultIndex::BayCounts(t)] > 0;
  EXPECT_EQ(CountRectangles(plan, kWhitePixel), 3 * rows * sections + 1);
  EXPECT_LT(plan.size(), 100000u);
}

// Columns every 5 cm over 2 km: lines of columns closer than a pixel are painted once per pixel
// row, and the columns of a line as one band.
TEST_F(FineDetailTest, ColumnsUnderAPixelArePaintedAsBands) {
  Record().Params[AreaWidth] = 2000;
  Record().Params[AreaDepth] = 2000;
  Record().Params[ColumnSpacingX] = 0.05;
  Record().Params[ColumnSpacingY] = 0.05;
  Option(ViewOption::BuildingColumns, true);
  Compute();
  const std::vector<plat::RecordedOp> plan = Paint(1);
  // At most one line of columns per pixel row of the 10,000-twip picture (15 twips a pixel).
  const int columns = CountRectangles(plan, uint32_t(std::lround(Record().Params[ColumnColour]))) +
                      CountRectangles(plan, 0xFF00);
  EXPECT_GT(columns, 0);
  EXPECT_LE(columns, 10000 / 15);
}

// 200 by 800 m: pallets 1.1 m apart lie 12 twips apart on the picture, under a pixel (nothing
// else of this plan is). The picture is painted the same while the export record is written, the
// three pallets of each bay (of 144 in, the only beam here) as one outline; the record holds each
// pallet.
TEST_F(FineDetailTest, TheRecordHoldsEachPalletThePictureShowsAsOne) {
  Record().Params[AreaWidth] = 200;
  Record().Params[AreaDepth] = 800;
  Record().Params[BeamLength(2)] = Record().Params[BeamLength(3)] = 0;
  Compute();
  const std::vector<std::string> screen = Texts(Paint(1));
  const std::vector<ExportRecordLine> lines = Draw(1);
  EXPECT_EQ(Texts(Painted()), screen);
  const int pallets = RecordedPallets(lines, Record().Params[LoadDepth] * frame_->DrawScale);
  EXPECT_GT(pallets, 10000);
  ASSERT_EQ(pallets % 3, 0);
  EXPECT_EQ(CountRectangles(Painted()), CountKind(lines, "R") - pallets / 3 * 2);
}

// A front view 1,524 m wide (5,000 ft, the widest area the editor takes): loads 46 in apart (a 40
// in load and a 6 in gap) lie 10 twips apart, under a pixel. The picture paints the loads of
// each beam as one load and one pallet, the same while the record is written; the record holds
// every load of the row on every level, and its pallet, each one load wide.
TEST_F(FineDetailTest, TheFrontViewRecordsEachLoadThePictureShowsAsOne) {
  Record().Params[AreaWidth] = 1524;
  Compute();
  const std::vector<std::string> screen = Texts(Paint(2));
  const std::vector<ExportRecordLine> lines = Draw(2);
  EXPECT_EQ(Texts(Painted()), screen);
  const double s = frame_->DrawScale;
  ASSERT_LT(46 * 0.0254 * s, 15);
  constexpr int32_t kLoad = 0xFFFF80, kPallet = 0x498596;
  int loads = 0;
  for (const ExportRecordLine& line : lines) {
    if (line.Kind() != "R" || line.Number(6) != kLoad) continue;
    ++loads;
    ASSERT_NEAR(line.Number(4) - line.Number(2), 40 * 0.0254 * s, 0.01) << line.ToString();
  }
  EXPECT_EQ(loads, Record().Results[ResultIndex::LoadsPerRow]);
  EXPECT_EQ(CountBoxes(lines, kPallet), loads);
  EXPECT_LT(CountRectangles(Painted(), kLoad), loads / 2);
}

// Racking counted past the area's right end, past the picture's right edge too: the picture
// paints no pallet there (nothing shows there), the same while the record is written, which
// holds them.
TEST_F(FineDetailTest, PalletsPastThePictureAreRecordedNotPainted) {
  RackingPastTheArea(Record());
  Compute();
  const std::vector<plat::RecordedOp> screen = Paint(1);
  const std::vector<ExportRecordLine> lines = Draw(1);
  EXPECT_EQ(Texts(Painted()), Texts(screen));
  const double depth = Record().Params[LoadDepth] * frame_->DrawScale;
  int painted = 0, recorded = 0;
  for (const plat::RecordedOp& op : screen) {
    painted += op.kind == "Rectangle" && op.args[0] > kPictureWidth / 15 &&
               std::abs(std::abs(op.args[3] - op.args[1]) - std::lround(depth / 15)) <= 1;
  }
  for (const ExportRecordLine& line : lines) {
    recorded += line.Kind() == "R" && line.Number(2) > kPictureWidth &&
                std::fabs(line.Number(5) - line.Number(3) - depth) < 0.01;
  }
  EXPECT_EQ(painted, 0);
  EXPECT_GT(recorded, 0);
}

// Loads of a fifth of a millimetre (from a file the editor did not make: 18,288 of them on each
// beam) are recorded as the picture shows them, one outline per bay: their record stays small.
TEST_F(FineDetailTest, LoadsCloserThanAMillimetreAreRecordedAsOneOutlinePerBay) {
  Record().Params[LoadWidth] = 0.0002;
  Record().Params[BeamLength(2)] = Record().Params[BeamLength(3)] = 0;
  Compute();
  ASSERT_GT(Record().Results[ResultIndex::LoadsPerBeam(1)], 10000);
  const std::vector<ExportRecordLine> lines = Draw(1);
  EXPECT_EQ(Texts(Painted()), Texts(Paint(1)));
  EXPECT_LT(lines.size(), 5000u);
}

}  // namespace
}  // namespace bym::test
