// The status bar read-out of a project.
#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "project/statusbar.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;

// The expected texts match total minus lost to columns, 12400 − 55 = 12,345, and rack rows minus
// deleted rows, 1012 − 12 = 1,000. UnusedDepth is 2 ft 6.5 in held in metres, 0.6096 + 0.1651 =
// 0.7747, shown as 2' 6.5" in imperial or 0.775 in metric.
ProjectRecord Figures(bool metric) {
  ProjectRecord r;
  r.InUse = -1;
  r.Metric = metric ? -1 : 0;
  r.Results[TotalPositions] = 12400;
  r.Results[PositionsLostToColumns] = 55;
  r.Results[RackRows] = 1012;
  r.Results[DeletedRows] = 12;
  r.Results[LoadsHigh] = 5;
  r.Results[UnusedDepth] = 0.3048 * 2 + 0.0254 * 6.5;
  r.Results[UnusedWidth] = 0;
  return r;
}

// Each case sets the global ActiveMetric opposite to the record's own units, so the texts show
// that the panels follow the record and that the global ends as it began. A zero unused width is
// blank in imperial but 0.000 in metric.
TEST(StatusBar, PanelsInTheProjectsOwnUnits) {
  struct Case {
    bool metric;
    bool activeBefore;
    std::array<std::string, 5> texts;
  };
  const Case cases[] = {
      {false, true, {"Usable Positions 12,345", "Rack Rows 1,000", "Loads High 5", "Unused Depth 2' 6.5\"", "Unused Width "}},
      {true, false, {"Usable Positions 12,345", "Rack Rows 1,000", "Loads High 5", "Unused Depth 0.775", "Unused Width 0.000"}},
  };
  for (const Case& c : cases) {
    ActiveMetric = c.activeBefore;
    const auto panels = StatusBarTexts(Figures(c.metric), nullptr);
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(panels[k].value_or("<none>"), c.texts[k]) << c.metric << " panel " << k + 1;
    EXPECT_EQ(ActiveMetric, c.activeBefore);
  }
}

// A fresh record shows each label with an empty value. A level count of -1 follows its label with
// no space, and with no lookup passed the sixth panel stays unset.
TEST(StatusBar, NothingToShowAndNegativeLevels) {
  ProjectRecord r;
  r.Results[LoadsHigh] = -1;
  const auto panels = StatusBarTexts(r, nullptr);
  EXPECT_EQ(*panels[0], "Usable Positions ");
  EXPECT_EQ(*panels[1], "Rack Rows ");
  EXPECT_EQ(*panels[2], "Loads High-1");
  EXPECT_FALSE(panels[5].has_value());
}

// A padded name comes back trimmed. An identifier the lookup lacks, or one whose lookup raises a
// runtime error, leaves the panel unset. 7.4 finds 7, but 6.5 does not.
TEST(StatusBar, EquipmentPanelIsWrittenOnlyWhenTheTypeIsFound) {
  ProjectRecord r = Figures(false);
  auto table = [](int32_t id) -> std::optional<std::string> {
    if (id == 7) return std::string("Reach Truck                   ");
    if (id == 9) plat::Raise(plat::errPathNotFound);
    return std::nullopt;
  };
  struct Case {
    double id;
    std::string text;
  };
  const Case cases[] = {{7, "Reach Truck"}, {6.5, "<none>"}, {7.4, "Reach Truck"}, {0, "<none>"},
                         {-7, "<none>"},     {8, "<none>"},   {9, "<none>"}};
  for (const Case& c : cases) {
    r.Params[EquipmentId] = c.id;
    EXPECT_EQ(StatusBarTexts(r, table)[5].value_or("<none>"), c.text) << c.id;
  }
}

// An infinite total leaves only the first panel unset; the second is still built.
TEST(StatusBar, APanelThatCannotBeBuiltKeepsItsText) {
  ProjectRecord r = Figures(true);
  r.Results[TotalPositions] = std::numeric_limits<double>::infinity();
  const auto panels = StatusBarTexts(r, nullptr);
  EXPECT_FALSE(panels[0].has_value());
  EXPECT_EQ(*panels[1], "Rack Rows 1,000");
}

}  // namespace
}  // namespace bym
