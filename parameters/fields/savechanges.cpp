#include "parameters/fields/savechanges.h"

#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "records/storednames.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// What box `box` (2 to 56) gives Params(ParamOfBox(box, r)) of `record`: the value the record
// holds while the box shows the text the editor put there from it, else what the box reads. So a
// length the file holds more finely than a box shows (12 ft is 3.6576 m, shown as 3.658) stays as
// it is until the user types over it, and OK with nothing typed changes nothing.
double ValueToStore(const ProjectRecord& record, int r, int box, const std::string& text) {
  const std::string_view tag = FieldOf(box).tag;
  const double stored = record.Params[static_cast<size_t>(ParamOfBox(box, r))];
  return text == BoxText(tag, stored) ? stored : ReadBoxValue(tag, text);
}

// The values the write-back will store, as the cross-field rules read them.
BoxValues ValuesToStore(const ParameterForm& form, const ProjectRecord& record) {
  const int r = record.Orientation();
  BoxValues values{};
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    const auto at = static_cast<size_t>(box);
    values[at] = static_cast<float>(ValueToStore(record, r, box, form.Text[at]));
  }
  return values;
}

}  // namespace

void WriteBack(const ParameterForm& form, ProjectRecord& record, StandardHandler& handler) {
  using namespace ParamIndex;
  auto& p = record.Params;
  handler.Step([&] {
    // A name box shows the name without its blanks: one the user left as it was keeps them.
    if (form.Text[0] != plat::Trim(record.ProjectName))
      record.ProjectName = PaddedName(form.Text[0], PackedRecord::ProjectNameWidth);
    if (form.Text[1] != plat::Trim(record.UserName))
      record.UserName = PaddedName(form.Text[1], PackedRecord::UserNameWidth);
  });
  handler.Step([&] { record.Metric = ActiveMetric ? -1 : 0; });
  handler.Step([&] {
    if (form.Columns >= 0 && form.Columns <= 2) p[ColumnTreatment] = form.Columns + 1;
  });
  int r = 0;
  handler.Step([&] {
    r = record.Orientation();
    p[FirstSegment(r)] = form.FirstSegment == 0 ? 1 : 2;
  });
  handler.Step([&] { record.DoubleDeep = form.DoubleDeep == 1 ? -1 : 0; });
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    handler.Step([&] { p[ParamOfBox(box, r)] = ValueToStore(record, r, box, form.Text[static_cast<size_t>(box)]); });
  }
  handler.Step([&] { p[EquipmentId] = plat::Val(form.ChooseId[kChooseVehicle]); });
  handler.Step([&] {
    p[RackColour] = form.Colour[0];
    p[PalletColour] = form.Colour[1];
    p[LoadColour] = form.Colour[2];
    p[ColumnColour] = form.Colour[3];
  });
  handler.Step([&] {
    record.DimensionFontName = PaddedName(form.FontName[0], PackedRecord::FontNameWidth);
    record.DimensionFontSize = plat::CSng(plat::Val(form.FontSize[0]));
    record.TitleFontName = PaddedName(form.FontName[1], PackedRecord::FontNameWidth);
    record.TitleFontSize = plat::CSng(plat::Val(form.FontSize[1]));
  });
  handler.Step([&] {
    if (form.Guidance >= 0 && form.Guidance <= 2) record.GuidanceType = static_cast<int16_t>(form.Guidance);
  });
}

bool SaveChanges(ParameterForm& form, const LimitsTable& limits, ProjectRecord& record, ProjectRecord& undo) {
  StandardHandler handler(std::string(kParametersWindowName) + " - SaveChanges");
  bool refused = false;
  for (int box = 0; box < kFirstNumberBox && !refused; ++box) {
    handler.Step([&] { refused = CheckNameBox(box, form.Text[static_cast<size_t>(box)]); });
  }
  for (int box = kFirstNumberBox; box <= kLastBox && !refused; ++box) {
    handler.Step([&] { refused = CheckLimits(limits, box, form.Text[static_cast<size_t>(box)]); });
  }
  if (refused) return true;
  handler.Step([&] { refused = CheckCrossFieldRules(ValuesToStore(form, record)); });
  if (refused) return true;
  WriteBack(form, record, handler);
  handler.Step([&] { undo = record; });
  return false;
}

}  // namespace bym
