/*
 * Parses the starting table's text into the three equipment tables, line by line. Header lines
 * pick the table, notes and blank lines are skipped, and each row is split at "|". Each cell then
 * passes through a RowReader, which converts it and raises StartingTableError with the row's line.
 * MakeStartingTable reads the source, writes the tables through the program's table writer, then
 * reads the written file back to install it beside the program.
 */
#include "equipment/startingtable/startingtablesource.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "records/equipmentrecord.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/units.h"

namespace bym {
namespace {

// The cells of each table's rows after the identifier, in the Options window's column order.
constexpr size_t kCells[3] = {9, 5, 6};
// A header must equal one of these exactly, after trimming; its index is the table number.
const char* const kTableNames[3] = {"[equipment types]", "[load beams]", "[end frames]"};

// Holds one row's cells, cell 0 being the identifier, with the row's line, so any failed check
// names that line.
class RowReader {
public:
  RowReader(int line, std::vector<std::string> cells) : line_(line), cells_(std::move(cells)) {}

  [[noreturn]] void Fail(const std::string& message) const { throw StartingTableError(line_, message); }

  // The width is measured after conversion to the table file's code page, not in UTF-8 bytes. The
  // round trip catches characters that code page cannot hold.
  std::string Name(size_t cell) const {
    const std::string& name = cells_[cell];
    if (name.empty()) Fail("a row without a name");
    if (plat::Utf8ToAnsi(name).size() > PackedEquipment::DescriptionWidth)
      Fail("\"" + name + "\" is longer than the 30 characters a table keeps");
    if (plat::AnsiToUtf8(plat::Utf8ToAnsi(name)) != name)
      Fail("\"" + name + "\" holds a character the table file cannot keep");
    return name;
  }

  // A bare number, whole when `whole`.
  double Number(size_t cell, bool whole = false) const {
    const std::string& text = cells_[cell];
    double value = 0;
    // The whole cell must parse: "12abc", "-1", "inf" and "" fail, while "1e3" gives 1000. With
    // `whole`, "3.0" passes and "3.5" fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
      Fail("\"" + text + "\" is no number of 0 or more");
    if (whole && value != std::floor(value)) Fail("\"" + text + "\" is no whole number");
    return value;
  }

  // A length with its unit, in metres.
  float Length(size_t cell) const {
    const std::string& text = cells_[cell];
    if (text == "0") return 0;
    double metres = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool any = false;
    while (p < end) {
      double value = 0;
      const auto [after, error] = std::from_chars(p, end, value);
      if (error != std::errc() || !std::isfinite(value) || value < 0) Fail("\"" + text + "\" is no length such as 96 in or 2800 mm");
      p = after;
      while (p < end && *p == ' ') ++p;
      const char* unit = p;
      while (p < end && *p >= 'a' && *p <= 'z') ++p;
      const std::string_view name(unit, static_cast<size_t>(p - unit));
      if (name == "in") metres += value * plat::kMetresPerInch;
      else if (name == "ft") metres += value * 12 * plat::kMetresPerInch;
      else if (name == "mm") metres += value / 1000;
      else if (name == "m") metres += value;
      else Fail("\"" + text + "\": a length needs its unit (in, ft, mm or m)");
      while (p < end && *p == ' ') ++p;
      any = true;
    }
    if (!any) Fail("an empty length");
    return static_cast<float>(metres);
  }

  // The value stored in DoubleDeep is -1 for "yes" and 0 for "no"; "Yes" fails.
  int16_t YesNo(size_t cell) const {
    if (cells_[cell] == "yes") return -1;
    if (cells_[cell] == "no") return 0;
    Fail("double deep is \"yes\" or \"no\", not \"" + cells_[cell] + "\"");
  }

private:
  int line_;
  std::vector<std::string> cells_;
};

// n bars give n + 1 trimmed cells, empty ones kept: "a||b" gives "a", "", "b". A line with no bar
// is one cell.
std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  size_t from = 0;
  while (true) {
    const size_t bar = line.find('|', from);
    cells.push_back(plat::Trim(line.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
    if (bar == std::string_view::npos) return cells;
    from = bar + 1;
  }
}

}  // namespace

EquipmentTables ReadStartingTable(std::string_view source) {
  EquipmentTables tables;
  std::set<int32_t> identifiers;
  int table = -1;
  int number = 0;
  size_t pos = 0;
  while (pos < source.size()) {
    // A last line without a newline runs to the end of the source.
    const size_t end = std::min(source.find('\n', pos), source.size());
    std::string_view line = source.substr(pos, end - pos);
    pos = end + 1;
    // Blank and note lines are counted too, so a number matches the line in an editor.
    ++number;
    // Lines ending "\r\n" are read like lines ending "\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string text = plat::Trim(line);
    if (text.empty() || text[0] == '%') continue;
    if (text[0] == '[') {
      table = -1;
      for (int k = 0; k < 3; ++k)
        if (text == kTableNames[k]) table = k;
      if (table < 0) throw StartingTableError(number, text + " is no table: [equipment types], [load beams] or [end frames]");
      continue;
    }
    if (table < 0) throw StartingTableError(number, "a row before the first table's name");
    std::vector<std::string> cells = Cells(text);
    // The count includes the identifier: an equipment-type row has 10 cells.
    const size_t wanted = kCells[table] + 1;
    if (cells.size() != wanted)
      throw StartingTableError(number, "a row of " + std::string(kTableNames[table]) + " has " + std::to_string(wanted) +
                                           " cells, the identifier first; this one has " + std::to_string(cells.size()));
    const RowReader row(number, std::move(cells));
    const double id = row.Number(0, true);
    // The upper bound keeps the cast below in range.
    if (id < 1 || id > INT32_MAX) row.Fail("an identifier is a whole number from 1");
    EquipmentRecord r;
    r.EquipmentId = static_cast<int32_t>(id);
    // One set serves all three tables, so an identifier is unique across them.
    if (!identifiers.insert(r.EquipmentId).second) row.Fail("identifier " + std::to_string(r.EquipmentId) + " is taken by an earlier row");
    r.Description = row.Name(1);
    switch (table) {
      case 0:
        r.RecordType = kEquipmentTypeRecord;
        r.Capacity = static_cast<float>(row.Number(2));
        // Designated initializers follow the struct's member order, not the cell order, so cell 9
        // is read before cell 8, and an error in both reports cell 9.
        r.EquipmentType = {.AisleWidth = row.Length(3),
                           .CrossAisleWidth = row.Length(4),
                           .FirstBeamHeight = row.Length(5),
                           .LiftOff = row.Length(6),
                           .LoadDepth = row.Length(9),
                           .LoadWidth = row.Length(8),
                           .DoubleDeep = row.YesNo(7)};
        break;
      case 1:
        r.RecordType = kLoadBeamRecord;
        r.LoadBeam = {.BeamLength = row.Length(2), .BeamDepth = row.Length(5), .BeamHeight = row.Length(4)};
        r.Capacity = static_cast<float>(row.Number(3));
        break;
      default:
        r.RecordType = kEndFrameRecord;
        r.EndFrame = {.FrameDepth = row.Length(2),
                      .FrameWidth = row.Length(5),
                      .FrameHeight = row.Length(3),
                      .BeamIncrement = row.Length(6)};
        r.Capacity = static_cast<float>(row.Number(4));
        break;
    }
    tables.Tables[static_cast<size_t>(table)].push_back(std::move(r));
  }
  return tables;
}

plat::StartingFile MakeStartingTable(const std::string& source, const std::string& made, const std::string& programFolder) {
  // A mistake in the text throws before any file is written.
  EquipmentTables tables = ReadStartingTable(plat::ReadWholeFile(source));
  SaveEquipmentTables(tables, made);
  // The installed bytes are read back from `made`, so they are exactly what the table writer
  // produced.
  return plat::InstallStartingFile(plat::ReadWholeFile(made), plat::JoinPath(programFolder, "CompTable.FIL"),
                                   made + ".installed");
}

}  // namespace bym
