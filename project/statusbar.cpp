#include "project/statusbar.h"

#include "core/drawing/dimensions.h"
#include "core/equipmentlookup.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {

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
  const UnitsOfTheProject units(record.Metric != 0);
  std::array<std::optional<std::string>, 6> panels;
  // Each panel is built on its own; one that fails keeps its old text and the others go on.
  panels[0] = IgnoreErrors([&] {
    return "Usable Positions " + plat::Format(plat::CheckDouble(r[TotalPositions] - r[PositionsLostToColumns]), "#,###,###");
  });
  panels[1] = IgnoreErrors([&] {
    return "Rack Rows " + plat::Format(plat::CheckDouble(r[RackRows] - r[DeletedRows]), "#,###,###");
  });
  panels[2] = IgnoreErrors([&] { return "Loads High" + plat::Str(r[LoadsHigh]); });
  panels[3] = IgnoreErrors([&] { return "Unused Depth " + FormatDimension(r[UnusedDepth], false, false); });
  panels[4] = IgnoreErrors([&] { return "Unused Width " + FormatDimension(r[UnusedWidth], false, false); });
  // Without an equipment type that the table knows (or with a table that cannot be read) the
  // panel is not written: it keeps the type of the project shown before, or "Equipment Type".
  if (p[EquipmentId] > 0 && findEquipment) {
    IgnoreErrors([&] {
      const double rounded = plat::RoundHalfEven(p[EquipmentId]);
      if (rounded <= 2147483647.0) {
        if (auto description = findEquipment(static_cast<int32_t>(rounded))) panels[5] = plat::Trim(*description);
      }
    });
  }
  return panels;
}

}  // namespace bym
