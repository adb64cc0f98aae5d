#pragma once
// The columns of the three equipment tables as the Options window and the equipment selector
// show them: captions, alignment, the kind of each column, the record field behind it, and the
// conversion of a record into the cell texts of a row and of a row back into a record. Lengths
// are shown in the unit system of ActiveMetric; the table file always holds metres.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/equipmentrecord.h"

namespace bym {

// The kind of a column, kept in the grid column's ColData: how the cell editor treats a cell.
enum ColumnKind : int32_t {
  kTextColumn = 0,
  kDimensionColumn = 1,
  kNumberColumn = 2,
};

// The record field a column holds.
enum class EquipmentField {
  RowNumber,
  Description,
  Capacity,
  DoubleDeep,
  AisleWidth,
  CrossAisleWidth,
  FirstBeamHeight,
  LiftOff,
  LoadWidth,
  LoadDepth,
  BeamLength,
  BeamHeight,
  BeamDepth,
  FrameDepth,
  FrameHeight,
  FrameWidth,
  BeamIncrement,
};

struct EquipmentColumn {
  std::string caption;  // as in the format string, widening blanks included
  char alignment;       // '<', '^' or '>'
  ColumnKind kind;
  EquipmentField field;
  // The range a typed length must fall in (metres): that of the project parameter the field
  // fills in the parameters editor, so a row taken from the table is never refused there. A
  // value up to 0.1 % beyond a limit is accepted, as the parameters editor does.
  std::optional<double> minimum;
  std::optional<double> maximum;
};

inline constexpr int kEquipmentTables = 3;

// The columns of table 0 (equipment types), 1 (load beams) or 2 (end frames).
std::span<const EquipmentColumn> EquipmentColumns(int table);
// The grid format string of a table: the columns' alignment marks and captions joined by "|".
std::string EquipmentFormatString(int table);
// The RecordType of a table's records (1, 2, 3) and the table of a RecordType (-1 for none).
int16_t RecordTypeOfTable(int table);
int TableOfRecordType(int32_t recordType);

// The short number text of a number cell: a leading blank when not negative, "." as the point,
// at most seven significant digits ("Str" of a single).
std::string NumberCellText(float value);
// The number at the start of a number cell's text (blanks and tabs ignored), 0 without one.
double NumberCellValue(std::string_view text);

// The cells of a row for `record`, in column order, the first being `rowNumber`.
std::vector<std::string> RowCells(const EquipmentRecord& record, int table, int32_t rowNumber);
// The record a row's cells stand for (without its identifier): description cut or padded to 30
// characters, numbers and lengths read back, DBL DEEP -1 only for exactly "YES". Raises run-time
// error 6 for a number beyond single precision.
EquipmentRecord RecordFromCells(const std::vector<std::string>& cells, int table);
// A row's cells show a record rounded to what a cell holds (three decimals of a metre, a tenth of
// an inch, seven digits): a field whose cell still shows what it showed when the row was loaded
// keeps the loaded value, so opening and saving the tables never shifts a value.
void KeepUnchangedFields(EquipmentRecord& record, const std::vector<std::string>& cells, const EquipmentRecord& loaded,
                         const std::vector<std::string>& loadedCells, int table);

// The cells that follow the name in a new row of a table.
std::vector<std::string> NewRowCells(int table);

// The check of one cell's text before it is stored: empty when the text is fine, else the
// message for the user. Names take any character the table file can store, other text columns
// anything; a number cell must read as a number; a length must read as a length of the unit
// system on show (an empty cell is 0) and fall in the column's range.
struct CellCheck {
  std::string message;  // empty when fine
  std::string title;    // the column's caption, trimmed
  // A length out of range: the limit it is brought back to.
  std::optional<double> clampedTo;
};
CellCheck CheckCell(int table, int col, std::string_view text);

// True when `text` as a whole reads as a number ("12", "1.5", ".5", "3.", "1E+07") or, for a
// length in feet and inches, as feet and inches ("12'", "6\"", "10' 6.5\"", "12").
bool ReadsAsNumber(std::string_view text);
bool ReadsAsLength(std::string_view text, bool metric);

}  // namespace bym
