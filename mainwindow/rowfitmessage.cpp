#include "mainwindow/rowfitmessage.h"

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "records/rackruns.h"

namespace bym {

std::string RowMisfitMessage(const ProjectRecord& record) {
  const RowFit fit = RowFitOf(record);
  if (fit.fits) return {};
  const UnitsOfTheProject units(record.Metric != 0);
  const std::string bays =
      fit.runs == 1 ? "one rack bay" : "one rack bay in each of its " + std::to_string(fit.runs) + " runs";
  return "The racking does not fit the area width of " + FormatDimension(fit.areaWidth, false, false) +
         ": the cross aisles and " + bays + " need " + FormatDimension(fit.needed, false, false) +
         ", so racks stand beyond the wall.\rIn Project Parameters, widen the area, or make the cross aisles of this "
         "orientation of the area fewer or narrower.";
}

void TellRowMisfit(const ProjectRecord& record) {
  const std::string message = RowMisfitMessage(record);
  if (!message.empty()) plat::MsgBox(message, plat::vbOKOnly | plat::vbExclamation);
}

}  // namespace bym
