#pragma once
// The named indices into Params and Results of a ProjectRecord. Single parameters and results
// are always addressed through these names; bare numbers appear only in loops over whole ranges.
// The arrays take the index the names carry (BeamLength(1) to BeamLength(3), LevelLoadHeight(0)
// to LevelLoadHeight(20), the by-orientation pairs 0 and 1); any other index raises error 9.
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace detail {
constexpr int Checked(int value, int index, int first, int last) {
  if (index < first || index > last) plat::Raise(plat::errSubscriptOutOfRange);
  return value;
}
}  // namespace detail

namespace ParamIndex {
inline constexpr int AreaWidth = 2;
inline constexpr int AreaDepth = 3;
inline constexpr int AreaHeight = 4;
inline constexpr int FirstColumnX = 5;
inline constexpr int FirstColumnY = 6;
inline constexpr int ColumnSpacingX = 7;
inline constexpr int ColumnSpacingY = 8;
inline constexpr int ColumnSizeX = 9;
inline constexpr int ColumnSizeY = 10;
inline constexpr int FirstBeamHeight = 14;
inline constexpr int BeamHeight = 15;
inline constexpr int FrameWidth = 16;
inline constexpr int FrameDepth = 17;
inline constexpr int FrameHeight = 18;
inline constexpr int FrameFlue = 19;
inline constexpr int LoadWidth = 20;
inline constexpr int LoadDepth = 21;
inline constexpr int LiftOff = 23;
inline constexpr int FrontOverhang = 24;
inline constexpr int AisleWidth = 29;
inline constexpr int DoubleDeepFlue = 30;
inline constexpr int PalletHeight = 31;
inline constexpr int GridSizeX = 32;
inline constexpr int GridSizeY = 33;
inline constexpr int GridSizeZ = 34;
inline constexpr int BeamIncrement = 35;
inline constexpr int BeamDepth = 36;
inline constexpr int AreaRotated = 65;
inline constexpr int CreationDate = 92;
inline constexpr int ColumnColour = 93;
inline constexpr int EquipmentId = 94;
inline constexpr int RackColour = 95;
inline constexpr int LoadColour = 96;
inline constexpr int PalletColour = 97;
inline constexpr int ColumnTreatment = 98;

// Beam types 1 to 3.
constexpr int BeamLength(int t) { return detail::Checked(10 + t, t, 1, 3); }
// Level 0 is the default load height; levels 1 to 20 follow at 37.
constexpr int LevelLoadHeight(int k) { return detail::Checked(k == 0 ? 22 : 36 + k, k, 0, 20); }
// By-orientation pairs, element r = Params(AreaRotated).
constexpr int FirstCrossAisle(int r) { return detail::Checked(r == 0 ? 25 : 61, r, 0, 1); }
constexpr int LastCrossAisle(int r) { return detail::Checked(r == 0 ? 26 : 62, r, 0, 1); }
constexpr int CrossAisleCount(int r) { return detail::Checked(r == 0 ? 27 : 63, r, 0, 1); }
constexpr int CrossAisleWidth(int r) { return detail::Checked(r == 0 ? 28 : 64, r, 0, 1); }
constexpr int FirstSegment(int r) { return detail::Checked(r == 0 ? 99 : 100, r, 0, 1); }
}  // namespace ParamIndex

namespace ResultIndex {
inline constexpr int RackRows = 2;
inline constexpr int DeletedRows = 3;
inline constexpr int TotalAisles = 5;
inline constexpr int FloorPositions = 7;
inline constexpr int LoadsPerRow = 8;
inline constexpr int LoadsHigh = 9;
inline constexpr int TotalPositions = 10;
inline constexpr int UnusedWidth = 11;
inline constexpr int UnusedDepth = 12;
inline constexpr int UnusedHeight = 13;
inline constexpr int FramesPerRow = 14;
inline constexpr int TotalFrames = 15;
inline constexpr int RunsPerRow = 23;
inline constexpr int TotalLagBolts = 37;
inline constexpr int TotalPostProtectors = 38;
inline constexpr int TotalWireDecks = 39;
inline constexpr int TotalSafetyBars = 40;
inline constexpr int TotalRowSpacers = 41;
inline constexpr int PositionsLostToColumns = 42;
inline constexpr int GuidanceLength = 43;
inline constexpr int StorageArea = 44;
inline constexpr int CrossAisleArea = 45;
inline constexpr int AisleArea = 46;
inline constexpr int RailLagBolts = 47;

constexpr int BeamsPerRow(int t) { return detail::Checked(15 + t, t, 1, 3); }
// 20 is skipped: type 1 is 19, types 2 and 3 are 21 and 22.
constexpr int TotalBeams(int t) { return detail::Checked(t == 1 ? 19 : 19 + t, t, 1, 3); }
// Element 0: bays of beam type 1 per run; 1 to 3: extra bays of each type after the runs.
constexpr int BayCounts(int t) { return detail::Checked(24 + t, t, 0, 3); }
constexpr int BeamTypeBays(int t) { return detail::Checked(27 + t, t, 1, 3); }
constexpr int LoadClearance(int t) { return detail::Checked(30 + t, t, 1, 3); }
constexpr int LoadsPerBeam(int t) { return detail::Checked(33 + t, t, 1, 3); }
}  // namespace ResultIndex

}  // namespace bym
