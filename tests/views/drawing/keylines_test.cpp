// Key lines of the four views of the default project worked out by hand. The picture is 15000
// by 10005 twips (667 pixels of 15 twips); both fonts are 8-point, whose letters the recording
// surface makes 210 twips high and 105 twips wide. Positions follow the drawing frames the
// picture set-up fits (scale, origin), which are worked out by hand as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/views/drawing/viewtesting.h"

namespace bym::test {
namespace {

struct Key {
  std::string kind;
  std::vector<double> numbers;
  std::string text;
};

// The index of the first line that matches `key`, or -1. The record writes seven significant
// digits, so a number matches within half a unit of its seventh digit (and 0.002 twips).
int Find(const std::vector<ExportRecordLine>& lines, const Key& key, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i) {
    const ExportRecordLine& line = lines[size_t(i)];
    if (line.Kind() != key.kind) continue;
    bool same = true;
    for (size_t f = 0; same && f < key.numbers.size(); ++f) same = std::fabs(line.Number(f + 2) - key.numbers[f]) <= std::max(0.002, 6e-7 * std::fabs(key.numbers[f]));
    if (same && !key.text.empty()) same = line.Field(key.numbers.size() + 2) == key.text;
    if (same) return i;
  }
  return -1;
}

std::string Show(const Key& key) {
  std::ostringstream out;
  out << key.kind;
  for (double n : key.numbers) out << " " << n;
  return out.str() + " " + key.text;
}

// Each key in order, each after the one before it.
void ExpectInOrder(const std::vector<ExportRecordLine>& lines, const std::vector<Key>& keys) {
  int at = 0;
  for (const Key& key : keys) {
    const int found = Find(lines, key, at);
    EXPECT_GE(found, 0) << "missing (in this order): " << Show(key);
    if (found >= 0) at = found + 1;
  }
}

class KeyLines : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Compute();
  }
};

TEST_F(KeyLines, PlanOfTheDefaultProject) {
  // 60.96 by 30.48 m; R = 4 x 210 = 840, title reserve 2100 high and 4620 wide. The width's scale
  // Fix(14160 / 60.96) = 232 leaves the depth room (7911 <= 10005) but not the title block
  // (7071.36 + 2100 + 840 + 210 > 10005): S = Fix((10005 - 2100 - 210 - 840) / 30.48) = 224.
  // OriginY = (10005 - 2100 - 840 - 6827.52) / 2 = 118.74, OriginX = 105.
  const auto lines = Draw(1);
  ExpectInOrder(lines, {
      {"SF", {224}, ""},
      {"WH", {15000, 10005}, ""},
      {"R", {105, 118.74, 13760.04, 6946.26, 0xFFFFFF}, ""},              // area outline
      {"R", {105, 6536.5864, 13760.04, 6946.26, 0xFF}, ""},               // unused depth 1.8289 m
      {"R", {13669.0064, 118.74, 13760.04, 6946.26, 0xFF}, ""},           // unused width 0.4064 m
      {"R", {787.752, 118.74, 13077.288, 141.4984, 0xE0E0E0}, ""},        // the first half flue
      {"R", {787.752, 141.4984, 5842.9616, 380.4616, 0xFFFFFF}, ""},      // row 1, run 1 (22.5679 m)
      {"R", {787.752, 152.8776, 5842.9616, 369.0824, 0xFFFFFF}, ""},      // its beam line 2 in inside
      {"R", {787.752, 141.4984, 807.6656, 380.4616, 0xFFFFFF}, ""},       // its first end frame
      {"R", {841.8032, 124.4296, 1069.3872, 397.5304, 0xFFFFFF}, ""},     // first pallet, 3 in over the aisle side
      {"R", {6525.7136, 141.4984, 11580.9232, 380.4616, 0xFFFFFF}, ""},   // run 2 at 28.6639 m
      {"R", {11561.0096, 141.4984, 12420.1392, 380.4616, 0xFFFFFF}, ""},  // extra bay of beam 1 at 51.1429 m
      {"R", {12400.2256, 141.4984, 12986.2544, 380.4616, 0xFFFFFF}, ""},  // extra bay of beam 2 at 54.8894 m
      {"R", {2335.3232, 1802.8616, 2380.84, 1848.3784, 0xFF00FF}, ""},   // column centred on 10.0584 m, 7.62 m
      {"T", {6617.52, 7261.26, 0, 210}, " 200' "},                        // overall width, 2 letters below
      {"T", {183.876, 7051.26, 0, 210}, " 10' "},                         // first cross aisle
      {"T", {2790.3568, 7051.26, 0, 210}, " 74' 0.5\" "},                 // run 1
      {"T", {11863.5888, 7051.26, 0, 210}, " 20' 7\" "},                  // the extra bays, 6.2738 m
      {"T", {14075.04, 3847.5, 90, 210}, " 100' "},                       // overall depth
      {"RR", {10230, 8014.95, 14850, 9904.95, 225, 0xFFFFFF}, ""},        // title block box, 15 px corners
  });
}

TEST_F(KeyLines, RailsOfTheDefaultPlan) {
  // Rails 36 in (204.8256) to 42 in (238.9632) outside run 1, which starts at 787.752 and ends
  // at 5842.9616. Row 1 (code 1, 141.4984 to 380.4616) turns into the aisle after it: ring
  // centre 36 in before its end, 380.4616 + 34.1376 - 238.9632 = 175.636. Row 2 (code 2, from
  // 926.6632 to 1165.6264) turns into the aisle before it: centre 926.6632 + 204.8256 = 1131.4888.
  Record().GuidanceType = 1;
  Compute();
  const auto lines = Draw(1);
  ExpectInOrder(lines, {
      {"R", {787.752, 380.4616, 5842.9616, 414.5992, 0}, ""},     // rail strip along row 1's aisle face
      {"R", {548.7888, 118.74, 582.9264, 141.4984, 0}, ""},       // across the first half flue, left
      {"R", {6047.7872, 118.74, 6081.9248, 141.4984, 0}, ""},     // and right
      {"R", {548.7888, 141.4984, 582.9264, 175.636, 0}, ""},      // row 1 down to the ring
      {"A", {787.752, 175.636, 204.8256, 238.9632, 3}, ""},       // left ring into the aisle below
      {"A", {5842.9616, 175.636, 204.8256, 238.9632, 2}, ""},     // right ring
      {"R", {548.7888, 1131.4888, 582.9264, 1165.6264, 0}, ""},   // row 2 from its ring down
      {"A", {787.752, 1131.4888, 204.8256, 238.9632, 4}, ""},     // left ring into the aisle above
      {"A", {12986.2544, 1131.4888, 204.8256, 238.9632, 1}, ""},  // run 2's right ring past its extra bays
  });
}

TEST_F(KeyLines, WireOfTheDefaultPlan) {
  // Six aisles; the wire runs 36 in (204.8256) inside both edges and returns 24 in (136.5504)
  // from the left edge. Aisle 1 lies from 1.1684 to 3.6068 m, aisle 2 from 5.9436 to 8.382 m,
  // aisle 6 from 25.0444 to 27.4828 m.
  Record().GuidanceType = 2;
  Compute();
  const auto lines = Draw(1);
  ExpectInOrder(lines, {
      {"L", {309.8256, 653.5624, 13555.2144, 653.5624}, ""},     // along aisle 1
      {"L", {13555.2144, 653.5624, 13555.2144, 1723.2072}, ""},  // joined to aisle 2 at the right
      {"L", {309.8256, 1723.2072, 13555.2144, 1723.2072}, ""},
      {"L", {309.8256, 6001.7864, 13555.2144, 6001.7864}, ""},   // along aisle 6
      {"L", {241.5504, 6001.7864, 241.5504, 653.5624}, ""},      // the return line, even count: no far line
  });
}

TEST_F(KeyLines, FrontOfTheDefaultProject) {
  // 60.96 by 6.7056 m: S = 232 fits with the title block; OriginY = (10005 - 2100 - 840 -
  // 1555.6992) / 2 = 2754.6504; the floor at 4310.3496.
  const auto lines = Draw(2);
  ExpectInOrder(lines, {
      {"SF", {232}, ""},
      {"R", {105, 2754.6504, 14247.72, 4310.3496, 0xFFFFFF}, ""},    // outline after the grid
      {"R", {2414.9776, 4310.3496, 2462.12, 2754.6504, 0xFF00FF}, ""},  // first column at 10.0584 m
      {"R", {812.136, 4310.3496, 832.7608, 2896.0776, 0x4080FF}, ""},   // first upright, 6.096 m high
      {"R", {868.1176, 4310.3496, 1103.8296, 3992.1384, 0xFFFF80}, ""},  // first load, standing on the floor
      {"R", {868.1176, 4280.8856, 1103.8296, 4310.3496, 0x498596}, ""},  // its pallet, 5 in
      {"R", {832.7608, 3939.1032, 1681.324, 3962.6744, 0x4080FF}, ""},   // level 2 beam, 63 in up
      {"R", {14153.4352, 2754.6504, 14247.72, 4310.3496, 0xFF}, ""},     // unused width 0.4064 m
      {"T", {6861.36, 4625.3496, 0, 210}, " 200' "},                     // 2 letters below the floor
      {"T", {14562.72, 3795, 90, 210}, " 22' "},                         // area height 6.7056 m
  });
}

TEST_F(KeyLines, EndOfTheDefaultProject) {
  // 30.48 by 6.7056 m: S = Fix(14160 / 30.48) = 464; OriginY = (10005 - 2100 - 840 -
  // 3111.3984) / 2 = 1976.8008; the floor at 5088.1992.
  const auto lines = Draw(3);
  ExpectInOrder(lines, {
      {"SF", {464}, ""},
      {"R", {105, 1976.8008, 14247.72, 5088.1992, 0xFFFFFF}, ""},
      {"R", {105, 1976.8008, 152.1424, 5088.1992, 0xE0E0E0}, ""},        // the first half flue
      {"R", {13399.1112, 1976.8008, 14247.72, 5088.1992, 0xFF}, ""},      // unused depth
      {"R", {3593.5376, 1976.8008, 3687.8224, 5088.1992, 0xFF00FF}, ""},  // column at 7.62 m
      {"R", {14200.5776, 1976.8008, 14247.72, 5088.1992, 0xFF00FF}, ""},  // the last, cut at the far side
      {"R", {116.7856, 5088.1992, 682.4944, 4451.7768, 0xFFFF80}, ""},    // row 1's first load, 3 in over the aisle
      {"R", {152.1424, 5088.1992, 193.392, 2259.6552, 0x4080FF}, ""},     // front post
      {"R", {605.888, 5088.1992, 647.1376, 2259.6552, 0x4080FF}, ""},     // rear post 42 in on
      {"R", {193.392, 5041.0568, 605.888, 5017.4856, 0x4080FF}, ""},      // bottom brace at 4 in
      {"T", {14562.72, 3795, 90, 210}, " 22' "},
  });
}

TEST_F(KeyLines, SectionOfTheDefaultProject) {
  // Twice 3.6576 m by 6.7056 m: too deep for the width's scale and no room beside it for the
  // title block, so S = Fix((10005 - 2100 - 840) / 6.7056) = 1053, then grown while the width
  // with the title block still fits: 1304 (7.3152 x 1305 + 5460 >= 15000). OriginX and OriginY
  // are half a letter, 105. The bay starts at 15000 / 30 = 500; the floor at 8849.1024.
  const auto lines = Draw(4);
  ExpectInOrder(lines, {
      {"SF", {1304}, ""},
      {"R", {500, 8849.1024, 615.9256, 899.9184, 0x4080FF}, ""},         // left end frame
      {"R", {814.6552, 8849.1024, 2139.5192, 7060.536, 0xFFFF80}, ""},    // first load on the floor
      {"R", {814.6552, 8849.1024, 2139.5192, 8683.4944, 0x498596}, ""},   // its pallet
      {"R", {615.9256, 6894.928, 5385.436, 6762.4416, 0x4080FF}, ""},     // the beam under level 2
      {"R", {5385.436, 8849.1024, 5501.3616, 899.9184, 0x4080FF}, ""},    // right end frame
      {"T", {1109.5872, 8954.1024, 0, 210}, " 3' 4\" "},                  // the first load's width
      {"T", {5606.3616, 8173.272, 90, 210}, " 5' 3\" "},                  // the beam under level 2, 1.6002 m
  });
}

}  // namespace
}  // namespace bym::test
