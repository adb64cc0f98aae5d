#include "records/rackruns.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtimeerror.h"
#include "records/builtindefaults.h"
#include "tests/records/rowfitcases.h"

namespace bym {
namespace {

// A row has one run more than it has intermediate cross aisles, when they have a width; a count
// that is no whole number is rounded halves to even (a file may hold one).
TEST(RackRuns, TheIntermediateCrossAislesPartARow) {
  const struct {
    double count, width;
    int runs;
  } cases[] = {
      {0, 3, 1}, {0.9, 3, 1}, {1, 3, 2}, {3, 0.5, 4}, {3, 0, 1}, {3, -1, 1}, {1.5, 3, 2}, {2.5, 3, 4}, {999, 3, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(RunCount(c.count, c.width), c.runs) << c.count << " of " << c.width;
}

TEST(RackRuns, ACountBeyondSixteenBitsOverflows) {
  try {
    RunCount(40000, 3);
    ADD_FAILURE() << "no overflow";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errOverflow);
  }
}

// Whether the rows of the orientation laid out fit the area's width: the cross aisles of that
// orientation and one bay (a beam between two frames) in each run. Worked by hand in inches,
// with the built-in beam of 144" and frames of 3.5" (a bay of 151") and cross aisles of 120":
//   one intermediate       120 + 120 + 1 × 120 + 2 × 151 =  662" (16.8148 m)
//   none                   120 + 120           + 1 × 151 =  391"
//   three                  120 + 120 + 3 × 120 + 4 × 151 = 1204"
//   three of no width      120 + 120 + 3 × 0   + 1 × 151 =  391"
// The other orientation's cross aisles are set so they would give the opposite answer.
TEST(RackRuns, TheRowsOfTheOrientationLaidOutFitTheAreaWidth) {
  constexpr double in = 0.0254;
  const struct {
    const char* what;
    int orientation;
    double count, width;  // intermediate cross aisles, inches
    double area;          // inches
    bool fits;
    int runs;
    double needed;  // inches
  } cases[] = {
      {"as entered, one cross aisle, an inch to spare", 0, 1, 120, 663, true, 2, 662},
      {"as entered, one cross aisle, an inch short", 0, 1, 120, 661, false, 2, 662},
      {"rotated, none, an inch to spare", 1, 0, 120, 392, true, 1, 391},
      {"rotated, none, an inch short", 1, 0, 120, 390, false, 1, 391},
      {"rotated, three, an inch to spare", 1, 3, 120, 1205, true, 4, 1204},
      {"as entered, three, an inch short", 0, 3, 120, 1203, false, 4, 1204},
      {"three of no width, an inch to spare", 0, 3, 0, 392, true, 1, 391},
      {"three of no width, an inch short", 1, 3, 0, 390, false, 1, 391},
      // The default project turned, made 60 m by 12 m, and turned back: 12 m is 472.4".
      {"the hall turned back to 12 m", 0, 1, 120, 12 / in, false, 2, 662},
      {"a stored hall of 12.98 m", 0, 1, 120, 12.98 / in, false, 2, 662},
      {"the same hall turned, 60 m", 1, 0, 120, 60 / in, true, 1, 391},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectRecord record;
    ApplyBuiltInDefaultParams(record);
    using namespace ParamIndex;
    const int r = c.orientation;
    const int other = 1 - r;
    record.Params[AreaRotated] = r;
    record.Params[AreaWidth] = c.area * in;
    record.Params[FirstCrossAisle(r)] = record.Params[LastCrossAisle(r)] = 120 * in;
    record.Params[CrossAisleCount(r)] = c.count;
    record.Params[CrossAisleWidth(r)] = c.width * in;
    // Nothing at all where the answer is no, 999 wide ones where it is yes.
    record.Params[FirstCrossAisle(other)] = record.Params[LastCrossAisle(other)] = 0;
    record.Params[CrossAisleCount(other)] = c.fits ? 999 : 0;
    record.Params[CrossAisleWidth(other)] = c.fits ? 1000 : 0;
    const RowFit fit = RowFitOf(record);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_EQ(fit.runs, c.runs);
    EXPECT_NEAR(fit.needed, c.needed * in, 1e-4);
    EXPECT_NEAR(fit.areaWidth, c.area * in, 1e-4);
  }
}

// Where the racks end and what that leaves of the last cross aisle, as worked by hand for every
// door (tests/records/rowfitcases.h): exact fits fit, racks in the last cross aisle are told
// from racks beyond the wall, and a stored count that is no whole number counts the cross
// aisles the layout draws.
TEST(RackRuns, TheRacksEndWhereTheLayoutDrawsThem) {
  for (const test::RowFitCase& c : test::RowFitCases()) {
    SCOPED_TRACE(c.what);
    const RowFit fit = RowFitOf(test::RecordOf(c));
    EXPECT_EQ(fit.fits, c.verdict == test::RowVerdict::kFits);
    EXPECT_EQ(fit.beyondTheWall, c.verdict == test::RowVerdict::kBeyond);
    EXPECT_EQ(fit.runs, c.runs);
    EXPECT_NEAR(fit.racksEnd, c.racksEnd * c.unit, 1e-4);
    EXPECT_NEAR(fit.areaWidth, c.area * c.unit, 1e-4);
    EXPECT_NEAR(fit.lastCrossAisle, c.last * c.unit, 1e-4);
    switch (c.verdict) {
      case test::RowVerdict::kFits:
        EXPECT_NEAR(fit.lastCrossAisleLeft, c.last * c.unit, 1e-4);
        break;
      case test::RowVerdict::kNarrower:
        EXPECT_NEAR(fit.lastCrossAisleLeft, (c.area - c.racksEnd) * c.unit, 1e-4);
        break;
      case test::RowVerdict::kNoneLeft:
      case test::RowVerdict::kBeyond:
        EXPECT_NEAR(fit.lastCrossAisleLeft, 0, 1e-4);
        break;
    }
    if (!fit.fits) {
      EXPECT_NEAR(fit.needed, (c.racksEnd + c.last) * c.unit, 1e-4);
    }
  }
}

// The cross aisles drawn between the runs, and their width with the first and the last.
TEST(RackRuns, TheCrossAislesAreThoseTheLayoutDraws) {
  const struct {
    float count, width;
    int drawn;
    float total;  // with a first of 1 and a last of 2
  } cases[] = {{0, 3, 0, 3},       {1, 3, 1, 6},     {3, 0.5, 3, 4.5}, {3, 0, 0, 3},
               {4.61f, 1, 5, 8}, {4.4f, 1, 4, 7}, {0.6f, 3, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const CrossAisleSet aisles{1, 2, c.count, c.width};
    EXPECT_EQ(DrawnCrossAisles(aisles), c.drawn);
    EXPECT_FLOAT_EQ(CrossAislesWidth(aisles), c.total);
  }
}

TEST(RackRuns, AnOrientationOtherThanTheTwoIsRefused) {
  ProjectRecord record;
  record.Params[ParamIndex::AreaRotated] = 2;
  try {
    RowFitOf(record);
    ADD_FAILURE() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errSubscriptOutOfRange);
  }
}

}  // namespace
}  // namespace bym
