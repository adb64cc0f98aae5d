#pragma once
// The three equipment tables as the table file holds them: the equipment types, load beams and
// end frames, each in the order of its rows, then a terminator record. The Options window shows
// them in its grids; these functions read and write them without any widget.
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "records/equipmentrecord.h"

namespace bym {

// Table 0 equipment types, 1 load beams, 2 end frames. A row's EquipmentId is the identifier
// its grid row carries (below 1 = none yet).
struct EquipmentTables {
  std::array<std::vector<EquipmentRecord>, 3> Tables;
  // The highest identifier the file has given to a row, also to rows deleted since: projects
  // may still hold it, so no new row takes it again. Kept in the terminator.
  int32_t HighestIdentifier = 0;

  bool operator==(const EquipmentTables&) const = default;
};

// The run of records of types 1 to 3 from the first record on, each appended to its table in file
// order; the first record of any other type ends the table, whatever follows it. No file gives
// three empty tables. Raises a run-time error when the file cannot be read, and error 75 with a
// message naming the file when a record of the table holds a number that is not finite.
EquipmentTables LoadEquipmentTables(const std::string& path);
// The same from a table file's contents.
EquipmentTables EquipmentTablesFrom(std::span<const uint8_t> file);

// The number (from 1) of the first record of the table, the run EquipmentTablesFrom reads, whose
// capacity or lengths are not all finite; 0 when there is none.
size_t FirstRecordNotFinite(std::span<const uint8_t> file);
// "The equipment table file PATH is damaged: DAMAGE".
std::string EquipmentTableDamageMessage(const std::string& path, const std::string& damage);

// Limits of a sound table file.
inline constexpr size_t kMaxEquipmentRecords = 32767;
inline constexpr double kMaxEquipmentLength = 100000;  // metres

// Why a table file's contents cannot be what the program wrote, or "" when they can: cut short
// (a part record, or whole records without the terminator behind them), too many records, a
// number that is not finite or a length beyond any warehouse. Any identifier is sound: one at the
// top of the range leaves new rows the lowest free ones (NewEquipmentId). An
// empty file is sound (an empty table). The loaders read such a file all the same; the windows
// refuse it so that nothing is built on it or saved over it unasked.
std::string EquipmentTableDamage(std::span<const uint8_t> file);
inline EquipmentTables LoadEquipmentTables() { return LoadEquipmentTables(EquipmentTableFilePath()); }

// The identifier for a new row: `highest` + 1 (at least 1), where `highest` is the highest
// identifier the file has given; once `highest` is the largest identifier there can be, the lowest
// identifier above 0 that `taken` does not hold (an identifier in a file never makes the next
// one overflow).
int32_t NewEquipmentId(int32_t highest, const std::set<int32_t>& taken);

// Writes the three tables, then the terminator, as the whole file, in place of the old one only
// once every byte is written. Rows without an identifier (below 1) get a new one above every
// identifier of the tables and HighestIdentifier (past the top of the range, the lowest free
// ones, as NewEquipmentId), which they keep in `tables`; a row whose
// identifier an earlier row of the file already carries is written with a new one, while its row
// in `tables` keeps the old one until the next load. HighestIdentifier becomes the highest
// identifier given; the terminator keeps it when no row carries it any more. Each record is built
// from a blank record with the row's description, capacity and the data of its own table. Raises
// a run-time error when the file cannot be written; then neither the file nor `tables` has
// changed.
void SaveEquipmentTables(EquipmentTables& tables, const std::string& path);
inline void SaveEquipmentTables(EquipmentTables& tables) { SaveEquipmentTables(tables, EquipmentTableFilePath()); }

// The records SaveEquipmentTables writes, terminator included, and the identifiers the rows
// keep; pulled out so the numbering can be followed without a file.
std::vector<EquipmentRecord> EquipmentTableRecords(EquipmentTables& tables);

}  // namespace bym
