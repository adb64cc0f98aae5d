#pragma once
// The equipment table a new installation starts with is kept as plain text that a person edits
// and reviews (equipment/startingtable/startingtable.txt), and written into "CompTable.FIL" by
// the program's own table writer when the program is built. The text:
//
//   [equipment types]      a table: "[equipment types]", "[load beams]" or "[end frames]"
//   7 | Name | 3000 | ...  a row: its identifier, then its cells in the Options window's column
//                          order, parted by "|"
//   % a note               left out
//
// Lengths carry their unit: "96 in", "8 ft", "2800 mm", "3.6 m", or a sum such as "9 ft 6 in";
// a bare 0 is nothing. The double-deep cell is "yes" or "no"; a capacity is a bare number, as
// the tables hold it. Identifiers are written out so that they never change: projects keep the
// identifier of the equipment type they were given.
#include <stdexcept>
#include <string>
#include <string_view>

#include "records/equipmenttables.h"
#include "platform/runtime/startingfiles.h"

namespace bym {

// A mistake in the text, with the line (from 1) it is on.
class StartingTableError : public std::runtime_error {
public:
  StartingTableError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

private:
  int line_;
};

// The three tables the text holds, each in the order of its rows. Raises StartingTableError for
// a row outside a table, a cell too many or too few, an identifier that is not a whole number
// from 1 or that an earlier row has, a name that is empty, longer than a table's 30 characters
// or not in the code page of the table file, a number that is not finite or below 0, or a length
// without its unit.
EquipmentTables ReadStartingTable(std::string_view source);

// What the build does with the text: reads the file `source`, writes its tables as the table
// file `made` through the program's table writer, and installs that beside the program as
// "CompTable.FIL" in `programFolder`, unless the user's own table is there
// (plat::InstallStartingFile; `made` followed by ".installed" records what was put there).
plat::StartingFile MakeStartingTable(const std::string& source, const std::string& made, const std::string& programFolder);

}  // namespace bym
