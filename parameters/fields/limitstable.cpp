#include "parameters/fields/limitstable.h"

#include <limits>
#include <string_view>

#include "core/drawing/dimensions.h"
#include "core/errorhandler.h"
#include "parameters/fields/parameterfields.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/runtimeerror.h"
#include "records/projectrecord.h"
#include "records/storednames.h"

namespace bym {

namespace {

// Within this much of a limit a value is taken as entered.
constexpr double kTolerance = 1.001;

}  // namespace

bool BelowMinimum(const ParamLimit& limit, double value) { return value * kTolerance < limit.MinValue; }

bool AboveMaximum(const ParamLimit& limit, double value) { return limit.MaxValue * kTolerance < value; }

double ReadLimitedValue(std::string_view tag, std::string_view text) {
  try {
    return ReadBoxValue(tag, text);
  } catch (const plat::RuntimeError& e) {
    if (e.number() != plat::errOverflow) throw;
    const std::string trimmed = plat::Trim(text);
    const double far = std::numeric_limits<double>::infinity();
    return !trimmed.empty() && trimmed.front() == '-' ? -far : far;
  }
}

LimitsTable InitializeLimits() {
  LimitsTable table{};
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    const ParameterField& field = FieldOf(box);
    table[static_cast<size_t>(box)] = {field.minimum, field.maximum};
  }
  return table;
}

bool CheckLimits(const LimitsTable& limits, int index, std::string& text) {
  if (index == 0 || index == 1) return false;
  StandardHandler handler(std::string(kParametersWindowName) + " - CheckLimits");
  const ParameterField& field = FieldOf(index);
  const ParamLimit& limit = limits.at(static_cast<size_t>(index));
  double value = 0;
  bool outOfRange = false;
  auto tell = [&](const char* which) {
    plat::MsgBox(std::string("Invalid value. The ") + which + " is " + BoxText(field.tag, value), plat::vbOKOnly,
                 field.label);
  };
  // A length followed by text the program does not read ("4 mm", "3 500 mm") would count as
  // metres or feet without the rest: it is refused as typed, with how to type it. Empty text
  // is 0 as always, left to the limits.
  bool unread = false;
  handler.Step([&] { unread = field.tag == kLengthTag && !plat::Trim(text).empty() && !ReadsWholeAsDimension(field.tag, text); });
  if (unread) {
    plat::MsgBox("Please enter the length " + HowToTypeALength() + ".", plat::vbOKOnly, field.label);
    return true;
  }
  handler.Step([&] { value = ReadLimitedValue(field.tag, text); });
  // A value beyond a limit becomes the limit as the box can show it, so what the box then holds
  // passes this check.
  auto shown = [&](double bound, bool minimum) {
    return field.tag == kLengthTag ? ShowableLimit(bound, minimum) : bound;
  };
  handler.Step([&] {
    if (BelowMinimum(limit, value)) {
      value = shown(limit.MinValue, true);
      outOfRange = true;
      tell("Minimum");
    }
  });
  handler.Step([&] {
    if (AboveMaximum(limit, value)) {
      value = shown(limit.MaxValue, false);
      outOfRange = true;
      tell("Maximum");
    }
  });
  handler.Step([&] { text = BoxText(field.tag, value); });
  return outOfRange;
}

bool CheckNameBox(int index, const std::string& text) {
  if (index != 0 && index != 1) return false;
  const size_t width = index == 0 ? PackedRecord::ProjectNameWidth : PackedRecord::UserNameWidth;
  const std::string refusal = StoredNameRefusal(text, kProjectFileHolds, width);
  if (refusal.empty()) return false;
  plat::MsgBox(refusal, plat::vbOKOnly, FieldOf(index).label);
  return true;
}

}  // namespace bym
