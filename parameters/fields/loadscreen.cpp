/*
 * Fills the editor form from a project record in a fixed sequence of handler steps. Level heights
 * are repaired in the record first, which is why the record is not const. Then come the names, the
 * option groups, the colours, and the vehicle name looked up in the equipment table. After the
 * fonts, every number box is filled through ParamOfBox, using the orientation read earlier.
 */
#include "parameters/fields/loadscreen.h"

#include "core/equipmentlookup.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/units.h"

namespace bym {

void LoadScreen(ProjectRecord& record, ParameterForm& form) {
  using namespace ParamIndex;
  StandardHandler handler(std::string(kParametersWindowName) + " - LoadScreen");
  auto& p = record.Params;
  // Set by the orientation step and used by the final box loop, so that step must run before the
  // loop.
  int r = 0;

  // Level heights that were never set (or are too small to mean anything) start as the default
  // load height; the undo copy keeps what the record held.
  for (int level = 1; level <= 20; ++level) {
    handler.Step([&] {
      // A height below one inch, including zero or a negative value, takes the default load height
      // from LevelLoadHeight(0).
      if (p[LevelLoadHeight(level)] < plat::kMetresPerInch) p[LevelLoadHeight(level)] = p[LevelLoadHeight(0)];
    });
  }
  handler.Step([&] {
    form.Text[0] = plat::Trim(record.ProjectName);
    form.Text[1] = plat::Trim(record.UserName);
  });
  handler.Step([&] { form.Metric = ActiveMetric ? 1 : 0; });
  handler.Step([&] { form.DoubleDeep = record.DoubleDeep != 0 ? 1 : 0; });
  handler.Step([&] {
    const double treatment = p[ColumnTreatment];
    // Treatments 1, 2 and 3 select buttons 0, 1 and 2. Any other value, such as 0 or 2.5, leaves
    // form.Columns unchanged.
    if (treatment == 1 || treatment == 2 || treatment == 3) form.Columns = static_cast<int>(treatment) - 1;
  });
  handler.Step([&] {
    r = record.Orientation();
    // Exactly 1 selects button 0 (aisle); any other value selects rack.
    form.FirstSegment = p[FirstSegment(r)] == 1 ? 0 : 1;
  });
  handler.Step([&] {
    // A type outside 0 to 2 raises a subscript error rather than selecting a button the group
    // lacks.
    if (record.GuidanceType < 0 || record.GuidanceType > 2) plat::Raise(plat::errSubscriptOutOfRange);
    form.Guidance = record.GuidanceType;
  });
  handler.Step([&] {
    form.Colour = {plat::CLng(p[RackColour]), plat::CLng(p[PalletColour]), plat::CLng(p[LoadColour]),
                   plat::CLng(p[ColumnColour])};
  });
  handler.Step([&] {
    form.ChooseId[kChooseVehicle] = plat::Str(p[EquipmentId]);
    form.EquipmentName.clear();
    // An identifier of zero or less skips the lookup and leaves the name empty. The shown
    // identifier text is still set.
    if (p[EquipmentId] <= 0) return;
    int32_t id = plat::CLng(p[EquipmentId]);
    EquipmentRecord equipment;
    FindEquipmentRecord(id, equipment);
    // The name is used only if id is still positive after FindEquipmentRecord has had it.
    if (id > 0) form.EquipmentName = plat::Trim(equipment.Description);
  });
  handler.Step([&] {
    form.FontName[0] = plat::Trim(record.DimensionFontName);
    form.FontSize[0] = plat::Str(record.DimensionFontSize);
    form.FontName[1] = plat::Trim(record.TitleFontName);
    form.FontSize[1] = plat::Str(record.TitleFontSize);
  });
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    handler.Step([&] {
      const ParameterField& field = FieldOf(box);
      // Each box shows its Params entry as canonical text. Boxes 25 to 28 read the cross-aisle set
      // of orientation r.
      form.Text[static_cast<size_t>(box)] = BoxText(field.tag, p[ParamOfBox(box, r)]);
    });
  }
}

}  // namespace bym
