#pragma once
// Taking values over from the equipment tables: the record chosen with a "Select" button is
// copied into the editor's boxes (as lengths in the active unit system), unchecked; the write-back
// checks and stores them with everything else.
#include <cstdint>

#include "records/equipmentrecord.h"
#include "parameters/fields/parameterform.h"

namespace bym {

// The table the selector lists for a button: 1 equipment types, 2 load beams, 3 end frames.
int32_t EquipTypeOf(ChooseButton button);

// Copies `record` into the boxes of `button`, in this order:
//   vehicle:     aisle width → 29; cross-aisle width → 25, 26, 28; first beam height → 14;
//                lift-off → 23; double deep → the double-deep choice; load width → 20;
//                load depth → 21; the description (trimmed) → the equipment name
//   load beam 1: beam length → 11; beam height → 15
//   load beam 2: beam length → 12;  load beam 3: beam length → 13
//   end frame:   frame depth → 17; frame height → 18; frame width → 16; beam increment → 35
// The number of cross aisles, the beam depth and the capacity are not taken over.
void TakeEquipment(ChooseButton button, const EquipmentRecord& record, ParameterForm& form);

}  // namespace bym
