// The rack-section preview: the worked examples of one bay (positions worked out by hand at a
// scale of 10 twips per inch), the placement in wide and tall pictures, and records whose sizes
// would divide by zero or ask for endless levels.
#include "parameters/fields/rackpreview.h"

#include <gtest/gtest.h>

#include "platform/drawing/recordingsurface.h"
#include "records/paramindex.h"
#include "tests/parameters/fields/fieldsfixture.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

constexpr RackSectionColours kColours{0x4080FF, 0x498596, 0xFFFF80};
constexpr int32_t kRack = 0x4080FF, kPallet = 0x498596, kLoad = 0xFFFF80, kBlack = 0;

// A bay of the built-in defaults is 3.5 + 144 + 3.5 = 151 inches long; 1510 twips make the
// scale 10 twips per inch, and a picture 4000 twips high leaves the width to decide it.
constexpr double kInnerWidth = 1510, kInnerHeight = 4000, kOuterWidth = 1570;

void ExpectBox(const PreviewBox& box, double x1, double y1, double x2, double y2, int32_t fill, int32_t outline) {
  EXPECT_NEAR(box.x1, x1, 0.01);
  EXPECT_NEAR(box.y1, y1, 0.01);
  EXPECT_NEAR(box.x2, x2, 0.01);
  EXPECT_NEAR(box.y2, y2, 0.01);
  EXPECT_EQ(box.fill, fill);
  EXPECT_EQ(box.outline, outline);
}

// Loads 40 inches wide on a beam of 144: three loads with four gaps of 6 inches, 60 twips. Area
// 264 inches high, frames 240, loads 54 with 5 of lift-off and beams 4 high, the first loads on
// the floor: a pitch of 63 inches, 264 - 59 = 205 left above the floor loads, so three beams.
TEST(RackPreview, DefaultBayFloorLoadsAndThreeBeams) {
  const ProjectRecord record = DefaultRecord();
  const std::vector<PreviewBox> boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  ASSERT_EQ(boxes.size(), 1u + 4 * 6 + 3 + 1);
  // The bay is centred in the control: (1570 - 1510) / 2 = 30.
  ExpectBox(boxes[0], 30, 4000, 65, 1600, kRack, kRack);
  // Level 0 on the floor, no beam: load then pallet, three times.
  const double left[] = {125, 585, 1045};
  for (int k = 0; k < 3; ++k) {
    ExpectBox(boxes[1 + 2 * k], left[k], 4000, left[k] + 400, 3460, kLoad, kBlack);
    ExpectBox(boxes[2 + 2 * k], left[k], 3950, left[k] + 400, 4000, kPallet, kBlack);
  }
  // Levels 1 to 3: a beam with its top one pitch (630 twips) above the level below.
  for (int level = 1; level <= 3; ++level) {
    const size_t at = 7 + 7 * static_cast<size_t>(level - 1);
    const double y = 4000 - level * 630;
    ExpectBox(boxes[at], 65, y, 1505, y + 40, kRack, kRack);
    ExpectBox(boxes[at + 1], 125, y, 525, y - 540, kLoad, kBlack);
  }
  // The top load rises above the frames, which the area height allows.
  EXPECT_LT(boxes[22].y2, 1600);
  ExpectBox(boxes.back(), 1505, 4000, 1540, 1600, kRack, kRack);
}

TEST(RackPreview, AFirstBeamAboveTheFloorCarriesLevelZero) {
  ProjectRecord record = DefaultRecord();
  record.Params[FirstBeamHeight] = 12 * 0.0254;
  const auto boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  // 264 - 12 - 59 = 193 left: four levels, each on its beam, the first 120 twips up.
  ASSERT_EQ(boxes.size(), 1u + 4 * 7 + 1);
  ExpectBox(boxes[1], 65, 3880, 1505, 3920, kRack, kRack);
  ExpectBox(boxes[22], 65, 3880 - 3 * 630, 1505, 3920 - 3 * 630, kRack, kRack);
}

TEST(RackPreview, TheFrameOrTheAreaLimitsTheLevels) {
  ProjectRecord record = DefaultRecord();
  // A hall far higher than the frames: the frame height decides (240 + 59 = 299, so 240 above
  // the floor loads: three beams, the highest 189 inches up, under the frame top).
  record.Params[AreaHeight] = 1000 * 0.0254;
  auto boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  ASSERT_EQ(boxes.size(), 1u + 4 * 6 + 3 + 1);
  EXPECT_NEAR(boxes[21].y1, 4000 - 1890, 0.01);
  // A low hall: 150 inches leaves 91 above the floor loads, one beam.
  record.Params[AreaHeight] = 150 * 0.0254;
  boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  EXPECT_EQ(boxes.size(), 1u + 2 * 6 + 1 + 1);
}

TEST(RackPreview, LoadsWiderThanTheBeamLeaveOnlyTheRacking) {
  ProjectRecord record = DefaultRecord();
  record.Params[LoadWidth] = 150 * 0.0254;
  const auto boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  ASSERT_EQ(boxes.size(), 2u + 3);
  for (const PreviewBox& box : boxes) EXPECT_EQ(box.fill, kRack);
}

TEST(RackPreview, ScaleAndPlacementInWideAndTallPictures) {
  const ProjectRecord record = DefaultRecord();
  // Wide: the height decides; the frames fill 90 % of it and the bay is centred.
  auto boxes = RackSectionBoxes(record, kColours, 10000, 1000, 10060);
  const double s = 0.9 * 1000 / 6.096;
  const double bay = 151 * 0.0254 * s;
  EXPECT_NEAR(boxes.front().y2, 100, 0.01);
  EXPECT_NEAR(boxes.front().x1, 4747, 0.01);  // (10060 - 566.3 rounded to 9494) / 2
  EXPECT_NEAR(boxes.back().x2, 4747 + bay, 0.01);
  // Tall: the width decides; the bay stands on the bottom edge with room above it.
  boxes = RackSectionBoxes(record, kColours, 1000, 10000, 1000);
  EXPECT_NEAR(boxes.front().x1, 0, 0.01);
  EXPECT_NEAR(boxes.back().x2, 1000, 0.01);
  EXPECT_NEAR(boxes.front().y1, 10000, 0.01);
  EXPECT_NEAR(boxes.front().y2, 10000 - 240 * 1000.0 / 151, 0.01);
}

// Records straight from a file or from defaults may hold zeros: the preview is then empty (or
// without loads) rather than a division by zero, and a level pitch next to nothing does not
// make millions of levels.
TEST(RackPreview, ZeroSizesDrawAnEmptyPreview) {
  EXPECT_TRUE(RackSectionBoxes(ProjectRecord{}, kColours, kInnerWidth, kInnerHeight, kOuterWidth).empty());
  ProjectRecord record = DefaultRecord();
  record.Params[FrameHeight] = 0;
  EXPECT_TRUE(RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth).empty());
  record = DefaultRecord();
  record.Params[FrameWidth] = 0;
  record.Params[BeamLength(1)] = 0;
  EXPECT_TRUE(RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth).empty());
  record = DefaultRecord();
  record.Params[LoadWidth] = 0;
  auto boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  EXPECT_EQ(boxes.size(), 2u + 3);
  record = DefaultRecord();
  record.Params[LevelLoadHeight(0)] = 0;
  record.Params[BeamHeight] = 0;
  record.Params[LiftOff] = 1e-12;
  boxes = RackSectionBoxes(record, kColours, kInnerWidth, kInnerHeight, kOuterWidth);
  EXPECT_EQ(boxes.size(), 2u + kMaxPreviewLevels * 7 - 1);
}

TEST(RackPreview, DrawnAsFilledBoxesOnAClearedPicture) {
  plat::RecordingSurface picture(kInnerWidth, kInnerHeight);
  DrawRackSection(picture, DefaultRecord(), kColours, kOuterWidth);
  const auto& ops = picture.Ops();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front().kind, "Clear");
  const auto rectangles = picture.OpsOf("Rectangle");
  ASSERT_EQ(rectangles.size(), 29u);
  EXPECT_EQ(rectangles[0].brush.color, static_cast<uint32_t>(kRack));
  EXPECT_EQ(rectangles[1].brush.color, static_cast<uint32_t>(kLoad));
  EXPECT_EQ(rectangles[1].pen.color, static_cast<uint32_t>(kBlack));
  EXPECT_EQ(rectangles[2].brush.color, static_cast<uint32_t>(kPallet));
  // An empty record only clears the picture.
  picture.ClearOps();
  DrawRackSection(picture, ProjectRecord{}, kColours, kOuterWidth);
  EXPECT_TRUE(picture.OpsOf("Rectangle").empty());
  EXPECT_EQ(picture.OpsOf("Clear").size(), 1u);
}

}  // namespace
}  // namespace bym::test
