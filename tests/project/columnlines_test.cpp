// The walk over the building column lines that the layout engine counts and the views draw.
#include "project/columnlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace bym {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct WalkCase {
  const char* name;
  float first;
  double spacing;
  double limit;
  std::vector<float> lines;
  bool complete;
};

const WalkCase kWalks[] = {
    // 7.62 m apart from 0.15 m, below 20 m: 0.15, 7.77, 15.39 (each stored in single precision).
    {"ThreeLinesBelowTheLimit", 0.15f, 7.62, 20, {0.15f, float(0.15f + 7.62), float(float(0.15f + 7.62) + 7.62)}, true},
    {"TheLimitItselfIsNoLine", 0, 5, 10, {0, 5}, true},
    {"AFirstLineBeforeTheAreaCounts", -0.3f, 10, 5, {-0.3f}, true},
    {"NoLineAtOrPastTheLimit", 12, 5, 10, {}, true},
    {"ASpacingOfZeroMakesNoGrid", 0, 0, 10, {}, true},
    {"ANegativeSpacingMakesNoGrid", 0, -7.62, 10, {}, true},
    {"ASpacingThatIsNoNumberMakesNoGrid", 0, kNaN, 10, {}, true},
    {"AnEndlessSpacingMakesNoGrid", 0, kInfinity, 10, {}, true},
    {"AFirstLineThatIsNoNumberMakesNoGrid", std::numeric_limits<float>::quiet_NaN(), 5, 10, {}, true},
    // 1 m beside 1e9 m is lost in single precision: the walk would never end.
    {"ASpacingTooSmallToMoveStops", -1e9f, 1, 10, {-1e9f}, false},
    {"ASpacingPastSinglePrecisionEndsTheWalk", 1, 1e300, 10, {1}, true},
};

class ColumnLines : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ColumnLines, Walk) {
  const WalkCase& c = GetParam();
  const ColumnLineWalk walk = WalkColumnLines(c.first, c.spacing, c.limit);
  EXPECT_EQ(walk.lines, c.lines);
  EXPECT_EQ(walk.complete, c.complete);
}

INSTANTIATE_TEST_SUITE_P(Grid, ColumnLines, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

TEST(ColumnLinesLimit, MoreLinesThanABuildingHasStopTheWalk) {
  const ColumnLineWalk walk = WalkColumnLines(0, 0.001, 1000);
  EXPECT_EQ(walk.lines.size(), kMaxColumnLines);
  EXPECT_FALSE(walk.complete);
}

}  // namespace
}  // namespace bym
