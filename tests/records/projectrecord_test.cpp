/*
 * Checks the fixed 3756-byte layout that PackRecord writes and UnpackRecord reads: each field's
 * offset, width and little-endian order, blank padding and cutting of text, a byte-exact round
 * trip of arbitrary bytes, and refusal of a short buffer. It also pins the numbers the ParamIndex
 * and ResultIndex helpers return, their error 9 outside an array, and how Orientation() chooses
 * between the two per-orientation elements.
 */
#include "records/projectrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/runtime/littleendian.h"
#include "platform/runtime/runtimeerror.h"
#include "records/paramindex.h"

namespace bym {
namespace {

TEST(ProjectRecord, PackedFormIs3756Bytes) {
  EXPECT_EQ(PackRecord(ProjectRecord{}).size(), 3756u);
  // The last field's offset plus its four-byte float width closes the record: 3752 + 4 = 3756.
  EXPECT_EQ(PackedRecord::DimensionFontSize + 4, 3756u);
}

// Each field set to a value of its own, found at its offset with its width.
TEST(ProjectRecord, FieldsSitAtTheirOffsets) {
  ProjectRecord r;
  r.InUse = -1;
  r.VersionMajor = 1;
  r.VersionMinor = 2;
  r.VersionRevision = 15;
  r.Metric = -1;
  // Two distinct bytes make the byte order visible: 0x34 must land at offset 10 and 0x12 at 11.
  r.DoubleDeep = 0x1234;
  r.ProjectName = "Warehouse \xE2\x82\xAC";  // euro sign, one byte in the file
  r.UserName = "J. Smith";
  // Indices 0 to 100 make 101 doubles, 808 bytes per array, so Params spans 92 to 900 and Results
  // 900 to 1708.
  for (int k = 0; k <= 100; ++k) {
    r.Params[k] = 1000 + k;
    r.Results[k] = 2000 + k;
  }
  r.ReservedText = "";
  r.LogoPosition = 2;
  r.GuidanceType = 1;
  r.TitleFontName = "Arial";
  r.TitleFontSize = 12.5f;
  r.SaveCount = 32767;
  r.DimensionFontName = "Courier New";
  r.DimensionFontSize = 8.25f;
  const PackedProjectRecord bytes = PackRecord(r);
  const uint8_t* b = bytes.data();

  struct Int16Field {
    size_t offset;
    int16_t value;
  };
  // Six 16-bit fields fill offsets 0 to 11; the later ones follow the text and number blocks, e.g.
  // TitleFontName 3706 + 20 gives the float at 3726, then SaveCount at 3730.
  for (const Int16Field f : {Int16Field{0, -1}, {2, 1}, {4, 2}, {6, 15}, {8, -1}, {10, 0x1234}, {3702, 2},
                             {3704, 1}, {3730, 32767}}) {
    EXPECT_EQ(plat::le::GetI16(b + f.offset), f.value) << "offset " << f.offset;
  }
  EXPECT_EQ(b[10], 0x34);  // little-endian
  EXPECT_EQ(b[11], 0x12);

  struct TextField {
    size_t offset, width;
    std::string bytes;
  };
  for (const TextField& f : {TextField{12, 50, "Warehouse \x80"}, {62, 30, "J. Smith"}, {1708, 1994, ""},
                             {3706, 20, "Arial"}, {3732, 20, "Courier New"}}) {
    std::string expected = f.bytes;
    // Text is stored blank-padded to its width with no terminator, so the expected bytes are
    // padded the same way.
    expected.resize(f.width, ' ');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + f.offset), f.width), expected) << "offset " << f.offset;
  }

  EXPECT_EQ(plat::le::GetF64(b + 92), 1000.0);
  EXPECT_EQ(plat::le::GetF64(b + 92 + 8 * 100), 1100.0);
  EXPECT_EQ(plat::le::GetF64(b + 900), 2000.0);
  EXPECT_EQ(plat::le::GetF64(b + 900 + 8 * 100), 2100.0);
  EXPECT_EQ(plat::le::GetF32(b + 3726), 12.5f);
  EXPECT_EQ(plat::le::GetF32(b + 3752), 8.25f);
}

// Covers three lengths: exactly 50 fills the field, 60 is cut to 50 on packing, and 5 gains 45
// blanks that unpacking keeps.
TEST(ProjectRecord, TextFieldsAreBlankPaddedOrCut) {
  ProjectRecord r;
  r.ProjectName = std::string(50, 'N');
  PackedProjectRecord bytes = PackRecord(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 12), 50), std::string(50, 'N'));
  EXPECT_EQ(bytes[62], ' ');  // no terminator: the next field starts right after
  r.ProjectName = std::string(60, 'L');
  bytes = PackRecord(r);
  EXPECT_EQ(UnpackRecord(bytes).ProjectName, std::string(50, 'L'));
  r.ProjectName = "Short";
  EXPECT_EQ(UnpackRecord(PackRecord(r)).ProjectName, "Short" + std::string(45, ' '));  // keeps its blanks
}

// The fixed seed gives the same bytes each run; memcmp compares bits, so a float field whose bits
// form a NaN still matches where a value comparison would not.
TEST(ProjectRecord, AnyBytesReadBackIdentically) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    PackedProjectRecord bytes;
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const PackedProjectRecord again = PackRecord(UnpackRecord(bytes));
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0) << "round " << round;
  }
}

TEST(ProjectRecord, TooFewBytesAreRefused) {
  // One byte short of 3756 must throw rather than be read.
  const std::vector<uint8_t> shortRecord(3755);
  EXPECT_THROW(UnpackRecord(shortRecord), plat::RuntimeError);
}

TEST(NamedIndices, ValuesOfTheArrays) {
  using namespace ParamIndex;
  using namespace ResultIndex;
  struct Case {
    int index, expected;
  };
  // The two orientations' copies of a cross-aisle parameter sit apart, e.g. FirstCrossAisle at 25
  // and 61, while FirstSegment's two are adjacent at 99 and 100.
  const Case cases[] = {
      {BeamLength(1), 11},     {BeamLength(3), 13},     {LevelLoadHeight(0), 22}, {LevelLoadHeight(1), 37},
      {LevelLoadHeight(20), 56}, {FirstCrossAisle(0), 25}, {FirstCrossAisle(1), 61}, {LastCrossAisle(1), 62},
      {CrossAisleCount(1), 63}, {CrossAisleWidth(1), 64}, {FirstSegment(0), 99},    {FirstSegment(1), 100},
      {BeamsPerRow(1), 16},    {TotalBeams(1), 19},     {TotalBeams(2), 21},      {TotalBeams(3), 22},
      {BayCounts(0), 24},      {BayCounts(3), 27},      {BeamTypeBays(1), 28},    {LoadClearance(3), 33},
      {LoadsPerBeam(1), 34},   {AreaRotated, 65},       {EquipmentId, 94},        {RailLagBolts, 47},
  };
  for (const Case& c : cases) EXPECT_EQ(c.index, c.expected);
}

TEST(NamedIndices, AnIndexOutsideAnArrayRaisesError9) {
  for (const auto& f : std::vector<std::function<int()>>{
           [] { return ParamIndex::BeamLength(0); }, [] { return ParamIndex::LevelLoadHeight(21); },
           [] { return ParamIndex::FirstSegment(2); }, [] { return ResultIndex::TotalBeams(4); },
           [] { return ResultIndex::BayCounts(-1); }}) {
    try {
      f();
      // Reached only if the call returned, so a missing throw fails the test instead of passing.
      ADD_FAILURE() << "no error";
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), 9);
    }
  }
}

TEST(ProjectRecord, OrientationPicksTheByOrientationElement) {
  using namespace ParamIndex;
  ProjectRecord r;
  r.Params[FirstSegment(0)] = 1;
  r.Params[FirstSegment(1)] = 2;
  r.Params[AreaRotated] = 1;
  // With AreaRotated at 1, Orientation() gives 1, so the lookup reads index 100 rather than 99.
  EXPECT_EQ(r.Params[FirstSegment(r.Orientation())], 2);
  EXPECT_EQ(r.Params[99], 1);  // the other element keeps its value
  r.Params[AreaRotated] = 0;
  EXPECT_EQ(r.Params[FirstSegment(r.Orientation())], 1);
}

}  // namespace
}  // namespace bym
