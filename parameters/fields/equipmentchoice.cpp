/*
 * Maps each Select button to the equipment table it lists, and copies the chosen record's fields
 * into the form's box texts. Lengths are formatted by FormatDimension. Nothing is range-checked
 * here; the values stay as plain text until the write-back checks them.
 */
#include "parameters/fields/equipmentchoice.h"

#include "core/drawing/dimensions.h"
#include "platform/runtime/codepage.h"
#include "records/paramindex.h"

namespace bym {

int32_t EquipTypeOf(ChooseButton button) {
  switch (button) {
    case kChooseVehicle: return kEquipmentTypeRecord;
    case kChooseFrame: return kEndFrameRecord;
    // The three load-beam buttons, and any value outside the enum, fall to the load-beam table.
    default: return kLoadBeamRecord;
  }
}

void TakeEquipment(ChooseButton button, const EquipmentRecord& record, ParameterForm& form) {
  using namespace ParamIndex;
  // Every length uses the same FormatDimension flags, so a taken-over box looks like a loaded one.
  // The box is a ParamIndex constant cast to an index into Text.
  auto put = [&](int box, float metres) { form.Text[static_cast<size_t>(box)] = FormatDimension(metres, false, false); };
  switch (button) {
    case kChooseVehicle: {
      const EquipmentTypeData& v = record.EquipmentType;
      put(AisleWidth, v.AisleWidth);
      // The orientation-0 cross-aisle indexes are the box numbers themselves. One width fills the
      // first, last and intermediate boxes, and the count box is left alone.
      put(FirstCrossAisle(0), v.CrossAisleWidth);
      put(LastCrossAisle(0), v.CrossAisleWidth);
      put(CrossAisleWidth(0), v.CrossAisleWidth);
      put(FirstBeamHeight, v.FirstBeamHeight);
      put(LiftOff, v.LiftOff);
      // Any nonzero flag selects button 1 (double).
      form.DoubleDeep = v.DoubleDeep != 0 ? 1 : 0;
      put(LoadWidth, v.LoadWidth);
      put(LoadDepth, v.LoadDepth);
      form.EquipmentName = plat::Trim(record.Description);
      break;
    }
    // Only beam 1 also carries the beam height over.
    case kChooseBeam1:
      put(BeamLength(1), record.LoadBeam.BeamLength);
      put(BeamHeight, record.LoadBeam.BeamHeight);
      break;
    case kChooseBeam2: put(BeamLength(2), record.LoadBeam.BeamLength); break;
    case kChooseBeam3: put(BeamLength(3), record.LoadBeam.BeamLength); break;
    case kChooseFrame:
      put(FrameDepth, record.EndFrame.FrameDepth);
      put(FrameHeight, record.EndFrame.FrameHeight);
      put(FrameWidth, record.EndFrame.FrameWidth);
      put(BeamIncrement, record.EndFrame.BeamIncrement);
      break;
  }
}

}  // namespace bym
