#pragma once
// Fetching one row of the equipment table by its identifier, for the status bar, the parameters
// editor and the bill of materials.
#include <cstdint>

#include "records/equipmentrecord.h"

namespace bym {

// Looks through every whole record of the equipment table file in file order (the terminator and
// whatever follows it included) for `id`. Found: `record` is the first such record and `id` stays.
// Not found: `id` becomes 0 and `record` holds the last record of the file (unchanged when the
// file holds none). A missing file is created empty; a missing folder or an unreadable file
// raises a run-time error to the caller, and so does a found record whose capacity or lengths are
// not all finite (error 75, the message naming the file).
void FindEquipmentRecord(int32_t& id, EquipmentRecord& record);

}  // namespace bym
