#include "project/statusbar.h"

#include "core/drawing/dimensions.h"
#include "core/equipmentlookup.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {
namespace {

// Each panel is built on its own; one that fails keeps its old text and the others go on.
std::optional<std::string> Try(const std::function<std::string()>& build) {
  try {
    return build();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> EquipmentDescription(int32_t id) {
  int32_t found = id;
  EquipmentRecord record;
  FindEquipmentRecord(found, record);
  if (found <= 0) return std::nullopt;
  return plat::Trim(record.Description);
}

std::array<std::optional<std::string>, 6> StatusBarTexts(const ProjectRecord& record,
                                                         const EquipmentDescriptionLookup& findEquipment) {
  using namespace ParamIndex;
  using namespace ResultIndex;
  const auto& p = record.Params;
  const auto& r = record.Results;
  // Lengths in the project's own units, whichever project was shown before.
  struct UnitsOfTheProject {
    explicit UnitsOfTheProject(bool metric) : saved(ActiveMetric) { ActiveMetric = metric; }
    ~UnitsOfTheProject() { ActiveMetric = saved; }
    bool saved;
  } units(record.Metric != 0);
  std::array<std::optional<std::string>, 6> panels;
  panels[0] = Try([&] {
    return "Usable Positions " + plat::Format(plat::CheckDouble(r[TotalPositions] - r[PositionsLostToColumns]), "#,###,###");
  });
  panels[1] = Try([&] { return "Rack Rows " + plat::Format(plat::CheckDouble(r[RackRows] - r[DeletedRows]), "#,###,###"); });
  panels[2] = Try([&] { return "Loads High" + plat::Str(r[LoadsHigh]); });
  panels[3] = Try([&] { return "Unused Depth " + FormatDimension(r[UnusedDepth], false, false); });
  panels[4] = Try([&] { return "Unused Width " + FormatDimension(r[UnusedWidth], false, false); });
  panels[5] = std::string();
  if (p[EquipmentId] > 0 && findEquipment) {
    try {
      const double rounded = plat::RoundHalfEven(p[EquipmentId]);
      if (rounded <= 2147483647.0) {
        if (auto description = findEquipment(static_cast<int32_t>(rounded))) panels[5] = plat::Trim(*description);
      }
    } catch (...) {
      // A table that cannot be read shows no equipment rather than the last project's.
    }
  }
  return panels;
}

}  // namespace bym
