/*
 * Checks a project record against fixed physical ranges and reports the first field outside them
 * as a message. ParamRanges builds a table of Range rows, which is kept in a function-local
 * static. RecordRangeProblem walks that table in order, then checks the creation date, the two
 * flags, the two small enumerations and the two font sizes. Because of that order, the message
 * always names the earliest failing field. Every comparison is written so that a NaN fails it.
 */
#include "records/recordranges.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/runtime/numbers.h"

namespace bym {

namespace {

using namespace ParamIndex;
namespace R = RecordRanges;

// A row of the table: the field's name, its index in Params, its least and largest value, and
// whether the least value itself is outside (a length the layout divides by or steps by).
struct Range {
  const char* name;
  int index;
  double least;
  double most;
  bool leastExcluded;
  // Appended straight after the largest value in the message, so it carries its own leading blank;
  // it is empty for counts and colours.
  const char* unit;
};

// Date serials of 1 January 100 and of the end of 31 December 9999.
constexpr double kFirstDate = -657434;
constexpr double kEndDate = 2958466;

std::vector<Range> ParamRanges() {
  std::vector<Range> rows;
  // Both helpers allow 0 to MaxLength; divisor differs only in marking 0 itself as outside.
  const auto length = [&](const char* name, int index) { rows.push_back({name, index, 0, R::MaxLength, false, " m"}); };
  const auto divisor = [&](const char* name, int index) { rows.push_back({name, index, 0, R::MaxLength, true, " m"}); };
  length("AreaWidth", AreaWidth);
  length("AreaDepth", AreaDepth);
  length("AreaHeight", AreaHeight);
  length("FirstColumnX", FirstColumnX);
  length("FirstColumnY", FirstColumnY);
  length("ColumnSpacingX", ColumnSpacingX);
  length("ColumnSpacingY", ColumnSpacingY);
  length("ColumnSizeX", ColumnSizeX);
  length("ColumnSizeY", ColumnSizeY);
  // The main beam sets the bay pitch that the racked width is divided by; a load's width divides
  // every beam.
  divisor("BeamLength(1)", BeamLength(1));
  length("BeamLength(2)", BeamLength(2));
  length("BeamLength(3)", BeamLength(3));
  length("FirstBeamHeight", FirstBeamHeight);
  length("BeamHeight", BeamHeight);
  length("FrameWidth", FrameWidth);
  length("FrameDepth", FrameDepth);
  length("FrameHeight", FrameHeight);
  length("FrameFlue", FrameFlue);
  divisor("LoadWidth", LoadWidth);
  length("LoadDepth", LoadDepth);
  length("LiftOff", LiftOff);
  length("FrontOverhang", FrontOverhang);
  length("AisleWidth", AisleWidth);
  length("DoubleDeepFlue", DoubleDeepFlue);
  length("PalletHeight", PalletHeight);
  length("GridSizeX", GridSizeX);
  length("GridSizeY", GridSizeY);
  length("GridSizeZ", GridSizeZ);
  length("BeamIncrement", BeamIncrement);
  length("BeamDepth", BeamDepth);
  static const char* const kLevels[] = {
      "LevelLoadHeight(0)",  "LevelLoadHeight(1)",  "LevelLoadHeight(2)",  "LevelLoadHeight(3)",
      "LevelLoadHeight(4)",  "LevelLoadHeight(5)",  "LevelLoadHeight(6)",  "LevelLoadHeight(7)",
      "LevelLoadHeight(8)",  "LevelLoadHeight(9)",  "LevelLoadHeight(10)", "LevelLoadHeight(11)",
      "LevelLoadHeight(12)", "LevelLoadHeight(13)", "LevelLoadHeight(14)", "LevelLoadHeight(15)",
      "LevelLoadHeight(16)", "LevelLoadHeight(17)", "LevelLoadHeight(18)", "LevelLoadHeight(19)",
      "LevelLoadHeight(20)"};
  // Level 0 keeps the plain length range, so it alone must not be negative.
  length(kLevels[0], LevelLoadHeight(0));
  // A level below one inch, negative ones too, takes the default load height when it is loaded.
  for (int k = 1; k <= 20; ++k) rows.push_back({kLevels[k], LevelLoadHeight(k), -DBL_MAX, R::MaxLength, false, " m"});
  static const char* const kPairs[][4] = {
      {"FirstCrossAisle(0)", "LastCrossAisle(0)", "CrossAisleWidth(0)", "CrossAisleCount(0)"},
      {"FirstCrossAisle(1)", "LastCrossAisle(1)", "CrossAisleWidth(1)", "CrossAisleCount(1)"}};
  for (int r = 0; r <= 1; ++r) {
    length(kPairs[r][0], FirstCrossAisle(r));
    length(kPairs[r][1], LastCrossAisle(r));
    length(kPairs[r][2], CrossAisleWidth(r));
    // Counts are checked for range only, not for being whole, so a stored 4.61 passes here.
    rows.push_back({kPairs[r][3], CrossAisleCount(r), 0, R::MaxCrossAisles, false, ""});
  }
  // A colour beyond three bytes has no red, green and blue to draw or write it with.
  for (const auto& [name, index] : {std::pair{"RackColour", RackColour}, std::pair{"LoadColour", LoadColour},
                                    std::pair{"PalletColour", PalletColour}, std::pair{"ColumnColour", ColumnColour}}) {
    // 0xFFFFFF is the largest value that fits in the red, green and blue bytes together.
    rows.push_back({name, index, 0, R::MaxColour, false, ""});
  }
  return rows;
}

std::string Outside(const char* name, double value, double least, double most, const char* unit) {
  return std::string(name) + " is " + plat::NumberText(value) + "; it must be from " + plat::NumberText(least) + " to " +
         plat::NumberText(most) + unit;
}

std::string NotOneOf(const char* name, int value, std::initializer_list<int> values) {
  std::string list;
  // The separator is added before every value but the first, so {0, -1} gives "0, -1".
  for (const int v : values) list += (list.empty() ? "" : ", ") + plat::NumberText(v);
  return std::string(name) + " is " + plat::NumberText(value) + "; it can only be one of " + list;
}

}  // namespace

std::string RecordRangeProblem(const ProjectRecord& record) {
  // Built on the first call only; C++ runs this initialisation once, even with concurrent callers.
  static const std::vector<Range> kRanges = ParamRanges();
  for (const Range& row : kRanges) {
    const double v = record.Params[static_cast<size_t>(row.index)];
    // Written as negations so that NaN counts as low: for a NaN, both v > least and v >= least are
    // false.
    const bool low = row.leastExcluded ? !(v > row.least) : !(v >= row.least);
    // The same negation makes NaN and plus infinity fail the upper bound.
    if (low || !(v <= row.most)) {
      // Every row with an excluded least value has a least of 0, so this wording names 0 directly.
      if (row.leastExcluded) {
        return std::string(row.name) + " is " + plat::NumberText(v) + "; it must be more than 0 and at most " +
               plat::NumberText(row.most) + row.unit;
      }
      return Outside(row.name, v, row.least, row.most, row.unit);
    }
  }
  // A serial counts its date toward zero: -657434.5 is still 1 January 100.
  if (const double date = record.Params[CreationDate]; !(date > kFirstDate - 1 && date < kEndDate)) {
    // The lower bound sits one day below the first serial, so -657434.9 passes and -657435 fails;
    // the upper bound is exclusive, and NaN fails both.
    return "CreationDate is " + plat::NumberText(date) + ", which is no date of the years 100 to 9999";
  }
  // Only 0 and -1 are accepted, the two values the flag fields use.
  const auto flag = [](int16_t v) { return v == 0 || v == -1; };
  if (!flag(record.Metric)) return NotOneOf("Metric", record.Metric, {0, -1});
  if (!flag(record.DoubleDeep)) return NotOneOf("DoubleDeep", record.DoubleDeep, {0, -1});
  if (record.GuidanceType < 0 || record.GuidanceType > 2) return NotOneOf("GuidanceType", record.GuidanceType, {0, 1, 2});
  if (record.LogoPosition < 0 || record.LogoPosition > 2) return NotOneOf("LogoPosition", record.LogoPosition, {0, 1, 2});
  // A NaN size fails both comparisons and is refused; the float is compared against the double
  // bound.
  const auto fontSize = [](float v) { return v >= 0 && v <= R::MaxFontSize; };
  if (!fontSize(record.TitleFontSize)) return Outside("TitleFontSize", record.TitleFontSize, 0, R::MaxFontSize, " points");
  if (!fontSize(record.DimensionFontSize)) {
    return Outside("DimensionFontSize", record.DimensionFontSize, 0, R::MaxFontSize, " points");
  }
  // An empty string means every checked field is inside its range.
  return {};
}

}  // namespace bym
