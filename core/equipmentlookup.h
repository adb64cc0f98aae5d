#pragma once
// Reading the equipment table file, and fetching one row of it by its identifier, for the status
// bar, the parameters editor and the bill of materials.
#include <cstdint>
#include <string>

#include "records/equipmentrecord.h"

namespace bym {

// The whole equipment table file at `path`, for its readers (the lookup below, the equipment
// selector). A table missing from an existing folder is made there first, empty; one that is
// there is only read, so a table the user may only read serves as well as any. A failure raises
// its run-time error with the cause and the file named: "Permission denied: the equipment table
// file "PATH" may not be read", "... is missing and cannot be made: its folder may not be
// written", "Path not found: ... is missing, and so is its folder".
std::string ReadEquipmentTableFile(const std::string& path);

// Looks through every whole record of the equipment table file in file order (the terminator and
// whatever follows it included) for `id`. Found: `record` is the first such record and `id` stays.
// Not found: `id` becomes 0 and `record` holds the last record of the file (unchanged when the
// file holds none). The file is read by ReadEquipmentTableFile, whose failures go to the caller;
// so does error 75, naming the file, for a found record whose capacity or lengths are not all
// finite.
void FindEquipmentRecord(int32_t& id, EquipmentRecord& record);

}  // namespace bym
