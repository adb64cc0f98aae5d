#include "mainwindow/rowfitmessage.h"

#include <optional>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "parameters/fields/limitstable.h"
#include "parameters/fields/parameterfields.h"
#include "platform/runtime/boxes.h"
#include "records/rackruns.h"

namespace bym {

namespace {

// The area widths tried for the one the message names, a step of the box's precision
// (FineLengthStep) apart: from one step below the need moved up onto that precision (a need on
// paper a whole number of steps may add up a hair above it), each read back as the box reads it
// and held to the rule the editor holds the area width to.
constexpr int kWidthsTried = 4;

// "one rack bay", or "one rack bay in each of its 2 runs".
std::string BaysNamed(const RowFit& fit) {
  const std::string bays = fit.baysPerRun == 1 ? "one rack bay" : std::to_string(fit.baysPerRun) + " rack bays";
  return fit.runs == 1 ? bays : bays + " in each of its " + std::to_string(fit.runs) + " runs";
}

// The least area width the Area width box takes that holds the racking, or none when that is
// wider than the widest area the box takes. Under the narrowest area the box takes, that
// narrowest area as the box shows it.
std::optional<double> WidthToEnter(RowWidthFigures figures, const RowFit& fit) {
  const ParameterField& box = FieldOf(ParamIndex::AreaWidth);
  const ParamLimit limit{box.minimum, box.maximum};
  const double step = FineLengthStep(ActiveMetric);
  double width = ShowableLimit(fit.needed, true) - step;
  for (int tried = 0; tried < kWidthsTried; ++tried, width += step) {
    if (BelowMinimum(limit, ReadBoxValue(kLengthTag, BoxText(kLengthTag, width)))) {
      width = ShowableLimit(limit.MinValue, true);
    }
    const double entered = ReadBoxValue(kLengthTag, BoxText(kLengthTag, width));
    if (AboveMaximum(limit, entered)) return std::nullopt;
    figures.areaWidth = static_cast<float>(entered);
    if (RowFitOf(figures).fits) return entered;
  }
  // Only reached for a stored count of cross aisles that is no whole number, whose layout may
  // miss a little beyond its need: the need, moved up onto the box's precision.
  return ShowableLimit(fit.needed, true);
}

}  // namespace

std::string RowMisfitMessage(const ProjectRecord& record) {
  const RowWidthFigures figures = RowWidthFiguresOf(record);
  const RowFit fit = RowFitOf(figures);
  if (fit.fits) return {};
  const UnitsOfTheProject units(record.Metric != 0);
  const std::optional<double> width = WidthToEnter(figures, fit);
  const std::string area = FormatDimension(fit.areaWidth, false, false);
  const std::string last = FormatDimension(fit.lastCrossAisle, false, false);
  const std::string left = FormatDimension(fit.lastCrossAisleLeft, false, false);
  std::string need = "the cross aisles and " + BaysNamed(fit) + " need ";
  need += width ? FormatDimension(*width, false, false)
                : FormatDimension(ShowableLimit(fit.needed, true), false, false) + ", wider than an area can be";

  std::string message;
  if (fit.beyondTheWall) {
    message = "The racking does not fit the area width of " + area + ": " + need + ", so racks stand beyond the wall.";
  } else if (left == FormatDimension(0, false, false)) {
    message = "The last cross aisle is left no width: in the area width of " + area + ", " + need +
              ", so racks stand in the whole last cross aisle of " + last + ", up to the wall.";
  } else {
    message = "The last cross aisle is narrower than entered: in the area width of " + area + ", " + need +
              ", so racks stand in the last cross aisle and leave it " + left + " wide instead of " + last + ".";
  }
  const std::string crossAisles = "make the cross aisles fewer or narrower on the Layout Information tab, whose "
                                  "cross-aisle boxes hold those of the area as it is turned on screen.";
  return message + "\rIn Project Parameters, " +
         (width ? "widen the area on the Project Information tab, or " + crossAisles : crossAisles);
}

void TellRowMisfit(const ProjectRecord& record) {
  const std::string message = RowMisfitMessage(record);
  if (!message.empty()) plat::MsgBox(message, plat::vbOKOnly | plat::vbExclamation);
}

}  // namespace bym
