/*
 * Fills a new project record with fixed starting values: ApplyBuiltInDefaultFields sets the plain
 * fields and ApplyBuiltInDefaultParams sets the Params entries. The two functions write separate
 * members, so either may run first. Every length is given in inches and stored in metres through
 * plat::kMetresPerInch, so the inch figures below stay readable while the record holds metres.
 */
#include "records/builtindefaults.h"

#include "platform/runtime/units.h"

namespace bym {

void ApplyBuiltInDefaultFields(ProjectRecord& record) {
  record.InUse = -1;
  record.GuidanceType = 0;
  record.SaveCount = 0;
  record.ReservedText.assign(PackedRecord::ReservedTextWidth, ' ');
  record.Metric = 0;
  record.DoubleDeep = 0;
  record.DimensionFontName = "Arial";
  // The title font copies the dimension font, so both start as "Arial" and a change to the first
  // line changes both.
  record.TitleFontName = record.DimensionFontName;
}

void ApplyBuiltInDefaultParams(ProjectRecord& record) {
  using namespace ParamIndex;
  auto& p = record.Params;
  // Lengths are kept in inches, as the program was first written for them.
  const auto inches = [&](int index, double value) { p[index] = value * plat::kMetresPerInch; };
  inches(AreaWidth, 2400);
  inches(AreaDepth, 1200);
  inches(AreaHeight, 264);
  inches(FirstColumnX, 396);
  inches(FirstColumnY, 300);
  inches(ColumnSpacingX, 396);
  inches(ColumnSpacingY, 300);
  inches(ColumnSizeX, 8);
  inches(ColumnSizeY, 8);
  inches(BeamLength(1), 144);
  inches(BeamLength(2), 96);
  inches(BeamLength(3), 48);
  p[FirstBeamHeight] = 0;  // the first loads stand on the floor
  inches(BeamHeight, 4);
  inches(FrameWidth, 3.5);
  inches(FrameDepth, 42);
  inches(FrameHeight, 240);
  inches(FrameFlue, 8);
  inches(LoadWidth, 40);
  inches(LoadDepth, 48);
  inches(LevelLoadHeight(0), 54);
  inches(LiftOff, 5);
  inches(FrontOverhang, 3);
  inches(FirstCrossAisle(0), 120);
  inches(LastCrossAisle(0), 120);
  p[CrossAisleCount(0)] = 1;
  inches(CrossAisleWidth(0), 120);
  inches(AisleWidth, 96);
  inches(DoubleDeepFlue, 8);
  inches(PalletHeight, 5);
  inches(GridSizeX, 24);
  inches(GridSizeY, 24);
  inches(GridSizeZ, 24);
  inches(BeamIncrement, 3);
  inches(BeamDepth, 2);
  // Levels 1 to 20 copy level 0's height, so LevelLoadHeight(0) must be set before this loop runs.
  // If that order changed, every level would copy whatever Params held there before.
  for (int k = 1; k <= 20; ++k) p[LevelLoadHeight(k)] = p[LevelLoadHeight(0)];
  // The rotated area has no intermediate cross aisle.
  inches(FirstCrossAisle(1), 120);
  inches(LastCrossAisle(1), 120);
  // A count of 0 here, against 1 for orientation 0, is what leaves the rotated area without an
  // intermediate cross aisle.
  p[CrossAisleCount(1)] = 0;
  inches(CrossAisleWidth(1), 120);
  p[ColumnColour] = 0xFF00FF;
  p[RackColour] = 0x4080FF;
  p[LoadColour] = 0xFFFF80;
  p[PalletColour] = 0x498596;
  p[ColumnTreatment] = 3;  // allow columns in aisles
  p[FirstSegment(0)] = 2;  // racking first
  p[FirstSegment(1)] = 2;
}

}  // namespace bym
