#pragma once
// The three equipment tables as the table file holds them: the equipment types, load beams and
// end frames, each in the order of its rows, then a terminator record. The Options window shows
// them in its grids; these functions read and write them without any widget.
#include <array>
#include <string>
#include <vector>

#include "equipment/table/equipmentrecord.h"

namespace bym {

// Table 0 equipment types, 1 load beams, 2 end frames. A row's EquipmentId is the identifier
// its grid row carries (below 1 = none yet).
struct EquipmentTables {
  std::array<std::vector<EquipmentRecord>, 3> Tables;

  bool operator==(const EquipmentTables&) const = default;
};

// The run of records of types 1 to 3 from the first record on, each appended to its table in file
// order; the first record of any other type ends the table, whatever follows it. No file gives
// three empty tables. Raises a run-time error when the file cannot be read.
EquipmentTables LoadEquipmentTables(const std::string& path);
inline EquipmentTables LoadEquipmentTables() { return LoadEquipmentTables(EquipmentTableFilePath()); }

// Writes the three tables, then the terminator, as the whole file, in place of the old one only
// once every byte is written. Rows without an identifier (below 1) get the next free one, which
// they keep in `tables`; a row whose identifier an earlier row of the file already carries is
// written with a new one, while its row in `tables` keeps the old one until the next load. Each
// record is built from a blank record with the row's description, capacity and the data of its
// own table. Raises a run-time error when the file cannot be written; then neither the file nor
// `tables` has changed.
void SaveEquipmentTables(EquipmentTables& tables, const std::string& path);
inline void SaveEquipmentTables(EquipmentTables& tables) { SaveEquipmentTables(tables, EquipmentTableFilePath()); }

// The records SaveEquipmentTables writes, terminator included, and the identifiers the rows
// keep; pulled out so the numbering can be followed without a file.
std::vector<EquipmentRecord> EquipmentTableRecords(EquipmentTables& tables);

}  // namespace bym
