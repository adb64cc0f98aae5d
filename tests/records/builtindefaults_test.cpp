/*
 * Checks that applying the built-in defaults writes a fixed set of parameters, with lengths given
 * in inches and stored in metres (inches × 0.0254). Level 0's load height is copied to levels 1 to
 * 20. Every other parameter from 0 to 100 keeps the value it had. A second test checks that the
 * fixed fields reset: flags and counters, space-filled reserved text, and both font names. It also
 * checks how the dimension font name lands in the packed record.
 */
#include "records/builtindefaults.h"

#include <gtest/gtest.h>

#include <set>

#include "records/projectrecord.h"

namespace bym {
namespace {

using namespace ParamIndex;

TEST(BuiltInDefaults, ParametersAreTheTableInInchesStoredInMetres) {
  struct Row {
    int index;
    double value;  // inches for lengths; the plain value otherwise
    bool inches;
  };
  // Non-length rows hold counts, colours, a treatment number and segment numbers, which are stored
  // exactly as given.
  const Row table[] = {
      {AreaWidth, 2400, true},        {AreaDepth, 1200, true},          {AreaHeight, 264, true},
      {FirstColumnX, 396, true},      {FirstColumnY, 300, true},        {ColumnSpacingX, 396, true},
      {ColumnSpacingY, 300, true},    {ColumnSizeX, 8, true},           {ColumnSizeY, 8, true},
      {BeamLength(1), 144, true},     {BeamLength(2), 96, true},        {BeamLength(3), 48, true},
      {FirstBeamHeight, 0, true},     {BeamHeight, 4, true},            {FrameWidth, 3.5, true},
      {FrameDepth, 42, true},         {FrameHeight, 240, true},         {FrameFlue, 8, true},
      {LoadWidth, 40, true},          {LoadDepth, 48, true},            {LevelLoadHeight(0), 54, true},
      {LiftOff, 5, true},             {FrontOverhang, 3, true},         {FirstCrossAisle(0), 120, true},
      {LastCrossAisle(0), 120, true}, {CrossAisleCount(0), 1, false},   {CrossAisleWidth(0), 120, true},
      {AisleWidth, 96, true},         {DoubleDeepFlue, 8, true},        {PalletHeight, 5, true},
      {GridSizeX, 24, true},          {GridSizeY, 24, true},            {GridSizeZ, 24, true},
      {BeamIncrement, 3, true},       {BeamDepth, 2, true},             {FirstCrossAisle(1), 120, true},
      {LastCrossAisle(1), 120, true}, {CrossAisleCount(1), 0, false},   {CrossAisleWidth(1), 120, true},
      {ColumnColour, 0xFF00FF, false}, {RackColour, 0x4080FF, false},   {LoadColour, 0xFFFF80, false},
      {PalletColour, 0x498596, false}, {ColumnTreatment, 3, false},     {FirstSegment(0), 2, false},
      {FirstSegment(1), 2, false},
  };
  ProjectRecord record;
  record.Params.fill(-7);  // what the defaults leave alone keeps its value
  ApplyBuiltInDefaultParams(record);
  std::set<int> written;
  for (const Row& row : table) {
    // The expected value uses the same multiplication by 0.0254, so exact equality holds for
    // lengths.
    EXPECT_EQ(record.Params[row.index], row.inches ? row.value * 0.0254 : row.value) << "Params(" << row.index << ")";
    written.insert(row.index);
  }
  // Levels 1 to 20 have no rows of their own; their load height must equal level 0's.
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(record.Params[LevelLoadHeight(k)], record.Params[LevelLoadHeight(0)]) << "level " << k;
    written.insert(LevelLoadHeight(k));
  }
  // Any index from 0 to 100 not set above must still hold the -7 fill.
  for (int i = 0; i <= 100; ++i) {
    if (!written.count(i)) {
      EXPECT_EQ(record.Params[i], -7) << "Params(" << i << ") is not a built-in default";
    }
  }
  // Worked check: 2400 in × 0.0254 = 60.96 m, and 264 in × 0.0254 = 6.7056 m.
  EXPECT_DOUBLE_EQ(record.Params[AreaWidth], 60.96);
  EXPECT_DOUBLE_EQ(record.Params[AreaHeight], 6.7056);
}

TEST(BuiltInDefaults, FixedFields) {
  ProjectRecord record;
  // Non-default starting values make each reset visible, including Metric and DoubleDeep going
  // from -1 to 0.
  record.GuidanceType = 2;
  record.SaveCount = 9;
  record.Metric = record.DoubleDeep = -1;
  ApplyBuiltInDefaultFields(record);
  EXPECT_EQ(record.InUse, -1);
  EXPECT_EQ(record.GuidanceType, 0);
  EXPECT_EQ(record.SaveCount, 0);
  EXPECT_EQ(record.Metric, 0);
  EXPECT_EQ(record.DoubleDeep, 0);
  EXPECT_EQ(record.ReservedText, std::string(1994, ' '));
  EXPECT_EQ(record.DimensionFontName, "Arial");
  EXPECT_EQ(record.TitleFontName, "Arial");
  // In the packed record the dimension font name fills a 20-byte field: "Arial" followed by 15
  // spaces.
  const PackedProjectRecord packed = PackRecord(record);
  EXPECT_EQ(std::string(packed.begin() + PackedRecord::DimensionFontName, packed.begin() + PackedRecord::DimensionFontName + 20),
            "Arial               ");
}

}  // namespace
}  // namespace bym
