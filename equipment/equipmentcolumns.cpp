/*
 * Describes each equipment table's columns once, in the three arrays below, and derives everything
 * else from them. From these come the grid format string, a record's cell texts, the record read
 * back from cells, the default cells of a new row and the check of a typed cell. Each conversion
 * walks the column list in order and switches on the column's field. Every field that is not a row
 * number, name, capacity or double-deep flag is a length, reached through LengthField.
 * KeepUnchangedFields patches a record already built from the cells, such as RecordFromCells
 * gives.
 */
#include "equipment/equipmentcolumns.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "records/storednames.h"

namespace bym {

namespace {

using F = EquipmentField;
// Lengths are held in metres; these turn the inch and foot limits below into metres.
constexpr double kInch = kMetresPerInch;
constexpr double kFoot = 12 * kMetresPerInch;

// The limits of the project parameters these fields fill in the parameters editor. A load beam
// may fill beam length 1, 2 or 3, so its length takes the widest of their ranges.
const EquipmentColumn kEquipmentTypeColumns[] = {
    {"ROW", '>', kNumberColumn, F::RowNumber, {}, {}},
    {"EQUIPMENT NAME" + std::string(30, ' '), '<', kTextColumn, F::Description, {}, {}},
    {"CAPACITY", '>', kNumberColumn, F::Capacity, {}, {}},
    {"AISLE WIDTH", '>', kDimensionColumn, F::AisleWidth, 0.0, 5000 * kFoot},
    {"CROSS AISLE WIDTH", '>', kDimensionColumn, F::CrossAisleWidth, 0.0, 5000 * kFoot},
    {"1st BEAM HT.", '>', kDimensionColumn, F::FirstBeamHeight, 0.0, 100 * kFoot},
    {"LIFT OFF HT", '>', kDimensionColumn, F::LiftOff, 0.0, 60 * kInch},
    {"DBL DEEP", '^', kTextColumn, F::DoubleDeep, {}, {}},
    {"LOAD WIDTH", '>', kDimensionColumn, F::LoadWidth, 12 * kInch, 120 * kInch},
    {"LOAD DEPTH", '>', kDimensionColumn, F::LoadDepth, 12 * kInch, 120 * kInch},
};

const EquipmentColumn kLoadBeamColumns[] = {
    {"ROW", '>', kNumberColumn, F::RowNumber, {}, {}},
    {"LOAD BEAM DESCRIPTION" + std::string(20, ' '), '<', kTextColumn, F::Description, {}, {}},
    {"BEAM LENGTH", '>', kDimensionColumn, F::BeamLength, 0.0, 240 * kInch},
    {"CAPACITY   ", '>', kNumberColumn, F::Capacity, {}, {}},
    {"BEAM HEIGHT", '>', kDimensionColumn, F::BeamHeight, kInch / 4, 12 * kInch},
    {"BEAM DEPTH", '>', kDimensionColumn, F::BeamDepth, kInch / 4, 12 * kInch},
};

const EquipmentColumn kEndFrameColumns[] = {
    {"ROW", '>', kNumberColumn, F::RowNumber, {}, {}},
    {"END FRAME DESCRIPTION" + std::string(20, ' '), '<', kTextColumn, F::Description, {}, {}},
    {"FRAME DEPTH", '>', kDimensionColumn, F::FrameDepth, 12 * kInch, 72 * kInch},
    {"FRAME HEIGHT", '>', kDimensionColumn, F::FrameHeight, 1.0, 1200 * kInch},
    {"CAPACITY", '>', kNumberColumn, F::Capacity, {}, {}},
    {"FRAME WIDTH", '>', kDimensionColumn, F::FrameWidth, kInch / 4, 12 * kInch},
    {"BEAM INCRIMENTS", '>', kDimensionColumn, F::BeamIncrement, kInch, 24 * kInch},
};

// The record's field behind a length column.
float* LengthField(EquipmentRecord& r, EquipmentField field) {
  // Only length fields have an entry and any other field gives nullptr. The callers come here only
  // from the default branch of their own switch, after the row number, name, capacity and
  // double-deep cases.
  switch (field) {
    case F::AisleWidth: return &r.EquipmentType.AisleWidth;
    case F::CrossAisleWidth: return &r.EquipmentType.CrossAisleWidth;
    case F::FirstBeamHeight: return &r.EquipmentType.FirstBeamHeight;
    case F::LiftOff: return &r.EquipmentType.LiftOff;
    case F::LoadWidth: return &r.EquipmentType.LoadWidth;
    case F::LoadDepth: return &r.EquipmentType.LoadDepth;
    case F::BeamLength: return &r.LoadBeam.BeamLength;
    case F::BeamHeight: return &r.LoadBeam.BeamHeight;
    case F::BeamDepth: return &r.LoadBeam.BeamDepth;
    case F::FrameDepth: return &r.EndFrame.FrameDepth;
    case F::FrameHeight: return &r.EndFrame.FrameHeight;
    case F::FrameWidth: return &r.EndFrame.FrameWidth;
    case F::BeamIncrement: return &r.EndFrame.BeamIncrement;
    default: return nullptr;
  }
}

// A missing cell reads as empty text, so a short row still converts.
std::string Cell(const std::vector<std::string>& cells, size_t col) { return col < cells.size() ? cells[col] : std::string(); }

// One number as it may be written: a sign, digits with one point ("." or the system's decimal
// separator), at least one digit, and an exponent as the program writes large numbers itself
// (" 1E+07") and as numbers are read ("1E5", "2.5D-3").
const QString kNumber = QStringLiteral("[+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eEdD][+-]?\\d+)?");

// Anchors the pattern to the whole text, with leading and trailing white space allowed, so "12abc"
// fails where a prefix match would pass.
bool Matches(const QString& pattern, std::string_view text) {
  const QRegularExpression re(QStringLiteral("^\\s*") + pattern + QStringLiteral("\\s*$"));
  return re.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).hasMatch();
}

// A comma counts as the point only where the system writes it so.
bool DecimalSignOk(std::string_view text) {
  // kNumber takes either "." or "," as the point. This refuses a comma unless the system's
  // separator is a comma, so under a "." locale "1,5" fails.
  return text.find(',') == std::string_view::npos || plat::DecimalSeparator() == ",";
}

}  // namespace

// A table outside 0 to 2 gives an empty span. Every loop over the columns then does nothing: an
// empty format string, no cells, and a record with only its type set.
std::span<const EquipmentColumn> EquipmentColumns(int table) {
  switch (table) {
    case 0: return kEquipmentTypeColumns;
    case 1: return kLoadBeamColumns;
    case 2: return kEndFrameColumns;
    default: return {};
  }
}

// Each column adds its alignment mark, then its caption, and the columns are joined by "|". Table
// 1 starts ">ROW|<LOAD BEAM DESCRIPTION", followed by that caption's twenty padding blanks.
std::string EquipmentFormatString(int table) {
  std::string format;
  for (const EquipmentColumn& column : EquipmentColumns(table)) {
    if (!format.empty()) format += '|';
    format += column.alignment;
    format += column.caption;
  }
  return format;
}

// Table 0 is RecordType 1, table 1 is 2 and table 2 is 3. The table is not range-checked, so table
// 5 gives 6.
int16_t RecordTypeOfTable(int table) { return static_cast<int16_t>(table + 1); }

// Undoes RecordTypeOfTable for types from kEquipmentTypeRecord to kEndFrameRecord; any other type,
// such as 0, gives -1.
int TableOfRecordType(int32_t recordType) {
  return recordType >= kEquipmentTypeRecord && recordType <= kEndFrameRecord ? static_cast<int>(recordType) - 1 : -1;
}

std::string NumberCellText(float value) { return plat::Str(value); }

double NumberCellValue(std::string_view text) {
  // The system's decimal separator reads as the point, as in the length cells.
  std::string plain(text);
  // Under a comma locale "3,5" becomes "3.5" before Val reads it.
  if (plat::DecimalSeparator() == ",") std::replace(plain.begin(), plain.end(), ',', '.');
  return plat::Val(plain);
}

std::vector<std::string> RowCells(const EquipmentRecord& record, int table, int32_t rowNumber) {
  std::vector<std::string> cells;
  EquipmentRecord r = record;
  for (const EquipmentColumn& column : EquipmentColumns(table)) {
    switch (column.field) {
      case F::RowNumber: cells.push_back(std::to_string(rowNumber)); break;
      case F::Description: cells.push_back(plat::Trim(r.Description)); break;
      case F::Capacity: cells.push_back(NumberCellText(r.Capacity)); break;
      case F::DoubleDeep: cells.push_back(r.EquipmentType.DoubleDeep != 0 ? "YES" : "NO"); break;
      // Every other column is a length, formatted by FormatDimension from the field that
      // LengthField finds.
      default: cells.push_back(FormatDimension(*LengthField(r, column.field), false, false)); break;
    }
  }
  return cells;
}

EquipmentRecord RecordFromCells(const std::vector<std::string>& cells, int table) {
  EquipmentRecord r;
  // The record's type comes from the table; its identifier is left at its default.
  r.RecordType = RecordTypeOfTable(table);
  const auto columns = EquipmentColumns(table);
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string text = Cell(cells, c);
    switch (columns[c].field) {
      case F::RowNumber: break;
      case F::Description: r.Description = text; break;
      case F::Capacity: r.Capacity = plat::CSng(NumberCellValue(text)); break;
      // True is stored as -1, which the nonzero test in RowCells shows as "YES". Any other text,
      // "yes" included, gives 0.
      case F::DoubleDeep: r.EquipmentType.DoubleDeep = text == "YES" ? -1 : 0; break;
      // Lengths go back through ParseDimension, the same reader CheckCell uses, so a cell that
      // passed the check reads the same way here.
      default: *LengthField(r, columns[c].field) = ParseDimension("DIM", text); break;
    }
  }
  return r;
}

void KeepUnchangedFields(EquipmentRecord& record, const std::vector<std::string>& cells, const EquipmentRecord& loaded,
                         const std::vector<std::string>& loadedCells, int table) {
  EquipmentRecord from = loaded;
  const auto columns = EquipmentColumns(table);
  for (size_t c = 0; c < columns.size(); ++c) {
    // A field is restored only when its cell is unchanged, and a cell beyond the loaded row's
    // cells counts as changed. Example: a width loaded as 1.2345 m shows rounded. If the cell is
    // left as shown, the record gets 1.2345 back rather than the rounded text read again.
    if (c >= loadedCells.size() || Cell(cells, c) != loadedCells[c]) continue;
    switch (columns[c].field) {
      case F::RowNumber: break;
      case F::Description: record.Description = from.Description; break;
      case F::Capacity: record.Capacity = from.Capacity; break;
      case F::DoubleDeep: record.EquipmentType.DoubleDeep = from.EquipmentType.DoubleDeep; break;
      default: *LengthField(record, columns[c].field) = *LengthField(from, columns[c].field); break;
    }
  }
}

std::vector<std::string> NewRowCells(int table) {
  // Default sizes are given in inches and formatted like any length cell.
  auto length = [](double inches) { return FormatDimension(inches * kInch, false, false); };
  switch (table) {
    // Each list starts after the ROW and name columns. For table 0, 3000 is the capacity, then
    // aisle and cross-aisle widths of 144", first beam 0, lift-off 6", double deep NO and a load
    // of 40" by 48".
    case 0: return {"3000", length(144), length(144), length(0), length(6), "NO", length(40), length(48)};
    case 1: return {length(96), "6000", length(4), length(2)};
    case 2: return {length(42), length(240), "3000", length(3.5), length(3)};
    default: return {};
  }
}

bool ReadsAsNumber(std::string_view text) { return DecimalSignOk(text) && Matches(kNumber, text); }

bool ReadsAsLength(std::string_view text, bool metric) {
  if (!DecimalSignOk(text)) return false;
  if (metric) return Matches(kNumber, text);
  // Feet and inches as the parameters editor reads them: 10' 6", 10', 6", or a bare number of feet.
  const QString feet = QStringLiteral("(?:") + kNumber + QStringLiteral("\\s*'\\s*)");
  const QString inches = QStringLiteral("(?:") + kNumber + QStringLiteral("\\s*\"\\s*)");
  // Three forms are tried in turn. The first is optional feet, then inches with their mark ("10'
  // 6\""). The second is optional feet, then a bare number ("10' 6", "12"). The third is feet
  // alone ("10'").
  return Matches(feet + "?" + inches, text) || Matches(feet + "?" + kNumber, text) || Matches(feet, text);
}

CellCheck CheckCell(int table, int col, std::string_view text) {
  CellCheck check;
  const auto columns = EquipmentColumns(table);
  // A column outside the table gives an empty check, with neither a message nor a title.
  if (col < 0 || static_cast<size_t>(col) >= columns.size()) return check;
  const EquipmentColumn& column = columns[static_cast<size_t>(col)];
  check.title = plat::Trim(column.caption);
  const std::string shown = plat::Trim(text);
  if (column.field == F::Description) {
    // The table file stores names in its code page, in a field of 30 characters: a character it
    // lacks would become "?", and what goes beyond the field would be cut off.
    check.message = StoredNameRefusal(text, kEquipmentTableHolds, PackedEquipment::DescriptionWidth);
    return check;
  }
  // Among text columns only names are checked; DBL DEEP and the row numbers pass as they are.
  if (column.kind == kTextColumn || column.field == F::RowNumber) return check;
  if (column.kind == kNumberColumn) {
    if (shown.empty()) return check;
    // The value is compared with the largest float because a capacity is stored as a single:
    // "1E39" matches the pattern but is refused.
    if (!ReadsAsNumber(shown) || std::fabs(NumberCellValue(shown)) > std::numeric_limits<float>::max()) {
      check.message = "\"" + shown + "\" is not a number.";
    }
    return check;
  }
  // An empty length skips the form check and goes on to ParseDimension like any other text.
  if (!shown.empty() && !ReadsAsLength(shown, ActiveMetric)) {
    check.message = "\"" + shown + "\" is not a length " +
                    (ActiveMetric ? std::string("in metres.") : std::string("in feet and inches, such as 10' 6\"."));
    return check;
  }
  double value = 0;
  try {
    value = ParseDimension("DIM", shown);
  } catch (const plat::RuntimeError&) {  // beyond single precision
    check.message = "\"" + shown + "\" is not a length that can be stored.";
    return check;
  }
  // The limit a cell is brought back to is one the cell can show and then passes: a quarter
  // inch is 0.007 in metric, not 0.006, which would be refused again.
  if (column.minimum && value * 1.001 < *column.minimum) {
    check.clampedTo = ShowableLimit(*column.minimum, true);
    check.message = "Invalid value. The Minimum is " + FormatDimension(*check.clampedTo, false, false);
  } else if (column.maximum && *column.maximum * 1.001 < value) {
    check.clampedTo = ShowableLimit(*column.maximum, false);
    check.message = "Invalid value. The Maximum is " + FormatDimension(*check.clampedTo, false, false);
  }
  return check;
}

}  // namespace bym
