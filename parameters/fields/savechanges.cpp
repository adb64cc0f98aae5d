#include "parameters/fields/savechanges.h"

#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// A fixed-width text field as the project file will hold it: cut or padded with blanks to
// `width` characters of its code page.
std::string FixedText(const std::string& text, size_t width) {
  return plat::AnsiToUtf8(plat::PackFixedText(text, width));
}

}  // namespace

void WriteBack(const ParameterForm& form, ProjectRecord& record, StandardHandler& handler) {
  using namespace ParamIndex;
  auto& p = record.Params;
  handler.Step([&] {
    record.ProjectName = FixedText(form.Text[0], PackedRecord::ProjectNameWidth);
    record.UserName = FixedText(form.Text[1], PackedRecord::UserNameWidth);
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
    handler.Step([&] { p[ParamOfBox(box, r)] = ReadBoxValue(FieldOf(box).tag, form.Text[static_cast<size_t>(box)]); });
  }
  handler.Step([&] { p[EquipmentId] = plat::Val(form.ChooseId[kChooseVehicle]); });
  handler.Step([&] {
    p[RackColour] = form.Colour[0];
    p[PalletColour] = form.Colour[1];
    p[LoadColour] = form.Colour[2];
    p[ColumnColour] = form.Colour[3];
  });
  handler.Step([&] {
    record.DimensionFontName = FixedText(form.FontName[0], PackedRecord::FontNameWidth);
    record.DimensionFontSize = plat::CSng(plat::Val(form.FontSize[0]));
    record.TitleFontName = FixedText(form.FontName[1], PackedRecord::FontNameWidth);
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
  handler.Step([&] { refused = CheckCrossFieldRules(form.Text); });
  if (refused) return true;
  WriteBack(form, record, handler);
  handler.Step([&] { undo = record; });
  return false;
}

}  // namespace bym
