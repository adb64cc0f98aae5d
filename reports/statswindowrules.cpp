/*
 * Keeps the report window's placement in the "Settings" section and turns report cell text into
 * numbers to sort by. NumberSetting lets a missing or non-numeric setting fall back to a default
 * instead of reading as 0.
 */
#include "reports/statswindowrules.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"

namespace bym {

namespace {

constexpr const char* kSettings = "Settings";

// The setting as a number, or nullopt when it is missing or does not start with one.
std::optional<double> NumberSetting(const char* key) {
  const std::string text = plat::GetSetting(kSettings, key, "");
  const size_t first = text.find_first_not_of(' ');
  // An empty or all-blank setting, or one whose first non-blank character is not a sign, point,
  // '&' or digit, gives nullopt; e.g. " 1200" passes and "abc" does not.
  if (first == std::string::npos || std::string_view("+-.&0123456789").find(text[first]) == std::string_view::npos)
    return std::nullopt;
  // A Val failure also counts as no number.
  try {
    return plat::Val(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

StatsPlacement ReadStatsPlacement() {
  StatsPlacement placement;
  const std::optional<double> left = NumberSetting("StatsLeft");
  // With no usable left edge, the default placement stays maximised.
  if (!left || *left == 0) return placement;
  placement.maximised = false;
  placement.left = *left;
  placement.top = NumberSetting("StatsTop").value_or(1000);
  placement.width = NumberSetting("StatsWidth").value_or(6500);
  placement.height = NumberSetting("StatsHeight").value_or(6500);
  return placement;
}

void SaveStatsPlacement(double left, double top, double width, double height) {
  // llround rounds half away from zero: 1234.5 is stored as "1235".
  plat::SaveSetting(kSettings, "StatsLeft", std::to_string(std::llround(left)));
  plat::SaveSetting(kSettings, "StatsTop", std::to_string(std::llround(top)));
  plat::SaveSetting(kSettings, "StatsWidth", std::to_string(std::llround(width)));
  plat::SaveSetting(kSettings, "StatsHeight", std::to_string(std::llround(height)));
}

int16_t SortSetting(int16_t alignment, int32_t colData) {
  constexpr int16_t kRightCentre = 7;
  // Traced: alignment 7 gives 3 or 4 (data word 0 or not); any other alignment gives 7 or 8.
  if (alignment == kRightCentre) return colData != 0 ? 4 : 3;
  return colData != 0 ? 8 : 7;
}

double CellSortValue(std::string_view text) {
  // Feet and inches carry their marks; everything else starts with its number.
  if (text.find('\'') != std::string_view::npos || text.find('"') != std::string_view::npos) {
    // Metric mode is turned off only for this parse so that the feet and inch marks are read, then
    // put back.
    const bool saved = ActiveMetric;
    ActiveMetric = false;
    const double metres = ParseDimension("DIM", text);
    ActiveMetric = saved;
    return metres;
  }
  std::string number(text);
  const std::string thousands = plat::ThousandsSeparator();
  const std::string decimal = plat::DecimalSeparator();
  // Thousands marks go first: "1,968" becomes "1968". They are kept when they equal the decimal
  // mark.
  if (!thousands.empty() && thousands != decimal) {
    for (size_t at = number.find(thousands); at != std::string::npos; at = number.find(thousands, at))
      number.erase(at, thousands.size());
  }
  if (!decimal.empty() && decimal != ".") {
    // With "." thousands and "," decimal, "1.234,5" becomes "1234,5" above and "1234.5" here.
    for (size_t at = number.find(decimal); at != std::string::npos; at = number.find(decimal, at + 1))
      number.replace(at, decimal.size(), ".");
  }
  // An area with its share is sorted by the area alone.
  const size_t share = number.find("  ");
  // Cuts at the first double blank, e.g. "120.5  12%" sorts by 120.5.
  if (share != std::string::npos) number.erase(share);
  try {
    return plat::Val(number);
  } catch (const std::exception&) {
    // Text Val cannot read sorts as 0.
    return 0;
  }
}

}  // namespace bym
