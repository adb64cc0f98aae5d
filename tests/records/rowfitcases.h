#pragma once
// Rack rows along the area's width, worked by hand: where the racks of the layout end, whether
// they fit, take part of the last cross aisle or stand beyond the wall, and what the user is
// told, in the project's units. One table for every door a project comes through (the check
// itself, the message at opening and Rotate Area, the editor's OK), so none can answer
// otherwise than the others.
//
// The layout puts the first cross aisle, then the runs with the intermediate cross aisles it
// draws between them (one fewer than the runs), and at least one bay (a beam between two frames)
// in each run. Where the width shared among the runs holds less than a bay, each run still has
// one, and the racks end past the start of the last cross aisle:
//   racks end = first + (runs - 1) × intermediate + runs × (beam + 2 × frame)
//   need      = racks end + last cross aisle
// A stored count of intermediate cross aisles that is no whole number makes its runs rounded,
// halves to even: 4.61 makes 6 runs and 5 cross aisles drawn, 4.4 makes 5 runs and 4.
#include <string>
#include <vector>

#include "records/builtindefaults.h"
#include "records/projectrecord.h"

namespace bym::test {

enum class RowVerdict { kFits, kNarrower, kNoneLeft, kBeyond };

struct RowFitCase {
  const char* what;
  bool metric;      // the project's units
  double unit;      // metres per figure of the row: 0.0254 for inches, 1 for metres
  int orientation;  // the one laid out
  double area, first, last, count, width, beam, frame;
  RowVerdict verdict;
  int runs;
  double racksEnd;  // in the row's unit
  // As the message shows them, in the project's units (empty where the racks fit): the area,
  // the need, the last cross aisle as entered and what the racks leave of it, and the width one
  // step of the box's precision below the need (empty too where the need is wider than an area
  // can be).
  std::string areaShown = {}, needShown = {}, lastShown = {}, leftShown = {}, belowNeed = {};
  int rule = 5;  // the editor's rule that refuses the project unchanged
};

inline const std::vector<RowFitCase>& RowFitCases() {
  constexpr double in = 0.0254;
  using V = RowVerdict;
  static const std::vector<RowFitCase> cases = {
      // Exact fits: 44 + 151 + 2 × 5 = 205; 60 + 3 × 138 + 4 × (144 + 7) + 60 = 1138;
      // 120 + 120 + 2 × (40 + 6) + 120 = 452.
      {"205\": a last cross aisle of 44\", one run of a 151\" beam between 5\" frames", false, in, 0, 205, 0, 44, 0, 0,
       151, 5, V::kFits, 1, 161},
      {"an inch narrower, 204\": 43\" of the last cross aisle left", false, in, 0, 204, 0, 44, 0, 0, 151, 5,
       V::kNarrower, 1, 161, "17'", "17' 1\"", "3' 8\"", "3' 7\"", "17' 0.9\""},
      {"1138\": 60\" first and last, three of 138\", four runs of 144\" beams between 3.5\" frames", false, in, 0, 1138,
       60, 60, 3, 138, 144, 3.5, V::kFits, 4, 1078},
      {"452\": 120\" with one between, two runs of 40\" beams between 3\" frames", false, in, 0, 452, 120, 120, 1, 120,
       40, 3, V::kFits, 2, 332},
      // The built-in cross aisles turned (120" first and last, none between) and bays of 144" +
      // 2 × 3.5" = 151": racks end at 271" = 6.8834 m, the need is 391" = 9.9314 m.
      {"the 40 m x 9 m hall turned", true, 1, 1, 9, 120 * in, 120 * in, 0, 120 * in, 144 * in, 3.5 * in, V::kNarrower,
       1, 6.8834, "9.000", "9.932", "3.048", "2.117", "9.931"},
      // 2.454 + 2 × 0.074 = 2.602; 2.787 − 2.602 = 0.185 left of 0.491; need 3.093.
      {"2.787 m: a last cross aisle of 0.491 m, one run of a 2.454 m beam between 0.074 m frames", true, 1, 0, 2.787, 0,
       0.491, 0, 0, 2.454, 0.074, V::kNarrower, 1, 2.602, "2.787", "3.093", "0.491", "0.185", "3.092"},
      // The same in feet and inches: 2.787 m is 109.72", 0.491 m 19.33", 0.185 m 7.28"; the need
      // of 3.093 m is 121.77", up to 121.8" (10' 1.7" is 3.0912 m, too little).
      {"2.787 m shown in feet and inches", false, 1, 0, 2.787, 0, 0.491, 0, 0, 2.454, 0.074, V::kNarrower, 1, 2.602,
       "9' 1.7\"", "10' 1.8\"", "1' 7.3\"", "7.3\"", "10' 1.7\""},
      // 120 + 2 × 151 + 120 = 542 against 12.98 m (511.02").
      {"the built-in hall at 12.98 m", true, 1, 0, 12.98, 120 * in, 120 * in, 1, 120 * in, 144 * in, 3.5 * in,
       V::kBeyond, 2, 13.7668, "12.980", "16.815", "", "", "16.814"},
      // 120 + 151 = 271: the racks end at the wall and take all of the last cross aisle.
      {"271\": racks up to the wall", false, in, 0, 271, 120, 120, 0, 120, 144, 3.5, V::kNoneLeft, 1, 271, "22' 7\"",
       "32' 7\"", "10'", "", "32' 6.9\""},
      {"270\": an inch beyond the wall", false, in, 0, 270, 120, 120, 0, 120, 144, 3.5, V::kBeyond, 1, 271, "22' 6\"",
       "32' 7\"", "", "", "32' 6.9\""},
      // 5 × 120 + 6 × 151 = 1506 against 1460; the width shared among the runs was
      // 1460 − 4.61 × 120 = 906.8, a bay each.
      {"a stored count of 4.61 cross aisles of 120\" at 1460\"", false, in, 0, 1460, 0, 0, 4.61, 120, 144, 3.5,
       V::kBeyond, 6, 1506, "121' 8\"", "125' 6\"", "", "", "125' 5.9\""},
      // 4 × 120 + 5 × 151 = 1235, at the wall.
      {"a stored count of 4.4 cross aisles of 120\" at 1235\"", false, in, 0, 1235, 0, 0, 4.4, 120, 144, 3.5, V::kFits,
       5, 1235},
      // 999 × 3 + 1000 × 3.8354 = 6832.4, wider than an area can be (1524 m).
      {"999 cross aisles of 3 m in 100 m", true, 1, 0, 100, 0, 0, 999, 3, 144 * in, 3.5 * in, V::kBeyond, 1000, 6832.4,
       "100.000", "6832.400", "", "", "", 4},
  };
  return cases;
}

// The built-in project with the row's figures in the orientation laid out. The other orientation
// is given cross aisles that would answer the other way.
inline ProjectRecord RecordOf(const RowFitCase& c) {
  using namespace ParamIndex;
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.ProjectName = "Hall";
  record.UserName = "Kim";
  record.DimensionFontSize = record.TitleFontSize = 8;
  record.Metric = c.metric ? -1 : 0;
  const int r = c.orientation;
  const int other = 1 - r;
  record.Params[AreaRotated] = r;
  record.Params[AreaWidth] = c.area * c.unit;
  record.Params[FirstCrossAisle(r)] = c.first * c.unit;
  record.Params[LastCrossAisle(r)] = c.last * c.unit;
  record.Params[CrossAisleCount(r)] = c.count;
  record.Params[CrossAisleWidth(r)] = c.width * c.unit;
  record.Params[BeamLength(1)] = c.beam * c.unit;
  record.Params[FrameWidth] = c.frame * c.unit;
  const bool fits = c.verdict == RowVerdict::kFits;
  record.Params[FirstCrossAisle(other)] = fits ? c.area * c.unit : 0;
  record.Params[LastCrossAisle(other)] = 0;
  record.Params[CrossAisleCount(other)] = 0;
  record.Params[CrossAisleWidth(other)] = 0;
  return record;
}

// The message of a row that does not fit: what the plan shows, then where to mend it.
inline std::string RowMisfitTold(const RowFitCase& c) {
  const std::string bays =
      c.runs == 1 ? "one rack bay" : "one rack bay in each of its " + std::to_string(c.runs) + " runs";
  const bool tooWide = c.belowNeed.empty();
  const std::string need =
      "the cross aisles and " + bays + " need " + c.needShown + (tooWide ? ", wider than an area can be" : "");
  std::string told;
  switch (c.verdict) {
    case RowVerdict::kFits:
      return "";
    case RowVerdict::kBeyond:
      told = "The racking does not fit the area width of " + c.areaShown + ": " + need +
             ", so racks stand beyond the wall.";
      break;
    case RowVerdict::kNarrower:
      told = "The last cross aisle is narrower than entered: in the area width of " + c.areaShown + ", " + need +
             ", so racks stand in the last cross aisle and leave it " + c.leftShown + " wide instead of " +
             c.lastShown + ".";
      break;
    case RowVerdict::kNoneLeft:
      told = "The last cross aisle is left no width: in the area width of " + c.areaShown + ", " + need +
             ", so racks stand in the whole last cross aisle of " + c.lastShown + ", up to the wall.";
      break;
  }
  const std::string crossAisles = "make the cross aisles fewer or narrower on the Layout Information tab, whose "
                                  "cross-aisle boxes hold those of the area as it is turned on screen.";
  return told + "\rIn Project Parameters, " +
         (tooWide ? crossAisles : "widen the area on the Project Information tab, or " + crossAisles);
}

}  // namespace bym::test
