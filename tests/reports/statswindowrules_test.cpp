// The report window's placement and sort rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"
#include "reports/statswindowrules.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

TEST(StatsWindowRules, PlacementFromTheSettings) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> stored;
    bool maximised;
    double left, top, width, height;
  };
  // A stored left that is missing, unreadable or 0 keeps the window maximised whatever else is
  // stored. Any other left, even a negative one, gives a placement. In that placement an
  // unreadable or missing field takes its default (top 1000, width and height 6500), and a value
  // with a leading space, such as " 7000.4", is still read.
  const std::vector<Case> cases = {
      {{}, true, 0, 0, 0, 0},                                     // first use
      {{{"StatsLeft", "0"}, {"StatsTop", "50"}}, true, 0, 0, 0, 0},
      {{{"StatsLeft", "abc"}}, true, 0, 0, 0, 0},                // not a number: as if missing
      {{{"StatsLeft", "120"}}, false, 120, 1000, 6500, 6500},     // the others take their defaults
      {{{"StatsLeft", "120"}, {"StatsTop", "240"}, {"StatsWidth", "9000"}, {"StatsHeight", "7000"}},
       false, 120, 240, 9000, 7000},
      {{{"StatsLeft", "-300"}, {"StatsTop", "0"}, {"StatsWidth", "wide"}, {"StatsHeight", " 7000.4"}},
       false, -300, 0, 6500, 7000.4},
  };
  for (const Case& c : cases) {
    // Clears the section so one case's keys never carry into the next.
    plat::DeleteSetting("Settings");
    for (const auto& [key, value] : c.stored) plat::SaveSetting("Settings", key, value);
    const StatsPlacement p = ReadStatsPlacement();
    // The stored count identifies which case failed.
    EXPECT_EQ(p.maximised, c.maximised) << c.stored.size();
    // A maximised result leaves the four measures unchecked.
    if (!c.maximised) {
      EXPECT_EQ(p.left, c.left);
      EXPECT_EQ(p.top, c.top);
      EXPECT_EQ(p.width, c.width);
      EXPECT_EQ(p.height, c.height);
    }
  }
  // Saving rounds to whole numbers: 1500.4 gives "1500" and 99.5 gives "100".
  SaveStatsPlacement(1500.4, 99.5, 11625, 6840);
  EXPECT_EQ(plat::GetSetting("Settings", "StatsLeft"), "1500");
  EXPECT_EQ(plat::GetSetting("Settings", "StatsTop"), "100");
  EXPECT_EQ(plat::GetSetting("Settings", "StatsWidth"), "11625");
  EXPECT_EQ(plat::GetSetting("Settings", "StatsHeight"), "6840");
}

TEST(StatsWindowRules, RightAlignedColumnsSortAsNumbers) {
  // By these cases, alignment 7 gives 3 or 4 depending on the second argument, while 1, 4 and 9
  // give 7 or 8.
  EXPECT_EQ(SortSetting(7, 0), 3);
  EXPECT_EQ(SortSetting(7, -1), 4);
  EXPECT_EQ(SortSetting(1, 0), 7);
  EXPECT_EQ(SortSetting(9, -1), 8);
  EXPECT_EQ(SortSetting(4, 0), 7);  // centred is text too
}

// Cells of every report form, in the order of their values.
TEST(StatsWindowRules, CellsSortByWhatTheyShow) {
  // Set here so that the check at the end can show that parsing feet and inches left it unchanged.
  ActiveMetric = true;
  const auto ordered = [](std::vector<std::string> texts) {
    // Each adjacent pair must rise strictly, so equal sort values fail too.
    for (size_t k = 1; k < texts.size(); ++k)
      EXPECT_LT(CellSortValue(texts[k - 1]), CellSortValue(texts[k])) << texts[k - 1] << " < " << texts[k];
  };
  // 3' 6" is 42 inches, so it sorts above 8" and below 3' 10" (46 inches).
  ordered({"", "4\"", "8\"", "3' 6\"", "3' 10\"", "8'", "11' 2\"", "11' 10\"", "93' 8\""});
  ordered({"0.102", "1.067", "2.438", "28.651"});
  ordered({"", "6", "72", "448", "1,476", "2,952", "12,345,678"});
  // Only the leading number counts; the unit and percentage after it are ignored.
  ordered({"756.04 M \u00B2  40.69%", "823.31 M \u00B2  44.31%", "1858.06 M \u00B2"});
  ordered({" 0", " 1408", " 1832"});
  // Text with no leading number sorts as 0.
  EXPECT_EQ(CellSortValue("Rail Guidance"), 0);
  EXPECT_EQ(CellSortValue(" 25"), 25);
  // Feet and inches become metres: 1' 4" is 16 inches, 16 × 0.0254 = 0.4064.
  EXPECT_NEAR(CellSortValue("1' 4\""), 16 * 0.0254, 1e-6);
  EXPECT_TRUE(ActiveMetric) << "reading feet and inches leaves the unit system alone";

  // A locale that groups with "." and writes the decimal point as ",".
  plat::SetNumberSeparators(",", ".");
  // With the separators swapped, "." groups digits, giving 1968, and "," marks the decimal point,
  // giving 3.5.
  EXPECT_EQ(CellSortValue("1.968"), 1968);
  EXPECT_EQ(CellSortValue("3,500"), 3.5);
  EXPECT_EQ(CellSortValue("1858,06 M \u00B2"), 1858.06);
  plat::SetNumberSeparators("", "");
}

}  // namespace
}  // namespace bym::test
