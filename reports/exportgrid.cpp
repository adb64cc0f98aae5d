/*
 * Copies a report grid into a spreadsheet. ExportGridToExcel settles which rows go, then tries to
 * start Excel and turns to OpenOffice only when that fails with errCantCreateObject; the
 * OpenOffice path shows a progress box and reports errors in message boxes. WriteGridSpreadsheet
 * fills a detached document from all data rows and saves it to a path, both paths filling through
 * FillSheet.
 */
#include "reports/exportgrid.h"

#include <QString>

#include <algorithm>
#include <exception>
#include <optional>

#include "core/errorhandler.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/events.h"
#include "platform/runtime/flexgriddata.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/spreadsheet.h"
#include "reports/frmmessages_common.h"

namespace bym {

namespace {

constexpr const char* kErrorTitle = "EXPORT WORKSHEET ERROR";
constexpr int kSheetNameLength = 30;

// The header row and the data rows `first` to `last` from sheet row 1 on; a hidden row keeps its
// sheet row, which stays empty.
void FillSheet(plat::CalcDocument& sheet, plat::FlexGridData& grid, const std::string& title, bool progress,
               int32_t first, int32_t last) {
  // Sheet names are cut to 30 characters by SheetNameOf.
  if (!title.empty()) sheet.SetSheetName(SheetNameOf(title));
  const int32_t cols = grid.Cols();
  for (int32_t c = 0; c < cols; ++c) sheet.SetString(c, 0, grid.TextMatrix(0, c));
  int32_t counter = 0;
  const int32_t count = last - first + 1;
  for (int32_t r = first; r <= last; ++r) {
    // The progress text changes on rows 1, 11, 21 and so on, while events are processed on every
    // row.
    if (r % 10 == 1) SetProgressStep(progress, RowCounterText(r, count));
    plat::DoEvents();
    // The counter moves for hidden rows too, so sheet row n always holds the nth exported row.
    ++counter;
    if (grid.RowHeight(r) > 0)
      for (int32_t c = 0; c < cols; ++c) sheet.SetString(c, counter, grid.TextMatrix(r, c));
  }
  sheet.SetOptimalWidth();
}

}  // namespace

std::string RowCounterText(int32_t row, int32_t count) {
  return "Loading Row " + plat::Str(static_cast<long long>(row)) + " of" + plat::Str(static_cast<long long>(count));
}

std::string SheetNameOf(const std::string& title) {
  const QString name = QString::fromStdString(title);
  if (name.size() <= kSheetNameLength) return title;
  qsizetype cut = kSheetNameLength;
  // Cuts at 30 UTF-16 units, one fewer when the 30th is the first half of a surrogate pair, so no
  // character is split.
  if (name[cut - 1].isHighSurrogate()) --cut;
  return name.left(cut).toStdString();
}

void ExportGridToExcel(plat::FlexGridData& grid, const std::string& title, bool progress) {
  int32_t first = std::min(grid.Row(), grid.RowSel());
  int32_t last = std::max(grid.Row(), grid.RowSel());
  // With only the header and at most one data row the question is skipped and the selection is
  // exported as it is.
  if (grid.Rows() > 2) {
    const int answer = plat::MsgBox("Export the entire grid (No=just the selected row(s))", plat::vbYesNoCancel,
                                    "Export Selection");
    if (answer == plat::vbCancel) return;
    if (answer == plat::vbYes) {
      first = 1;
      last = grid.Rows() - 1;
    }
  }
  try {
    plat::CreateExcelApplication();
  } catch (const plat::RuntimeError& error) {
    // Any other error propagates to the caller.
    if (error.number() != plat::errCantCreateObject) throw;
    ExportGridToOpenOffice(grid, title, progress, first, last);
  }
}

void ExportGridToOpenOffice(plat::FlexGridData& grid, const std::string& title, bool progress, int32_t& first,
                            int32_t& last) {
  try {
    ShowProgressBox(progress, "Exporting grid to OpenOffice Spreadsheet");
    SetProgressStep(progress, "Initializing OpenOffice");
    std::optional<plat::CalcDocument> sheet;
    try {
      sheet.emplace();
    } catch (const plat::RuntimeError& error) {
      // Only a missing spreadsheet program gets this message and an early return; any other error
      // reaches the outer handler below, which reports its number and description.
      if (error.number() != plat::errCantCreateObject) throw;
      plat::MsgBox("An error occurred while creating the WorkSheet.\rThis function requires either Excel or Open Office\r"
                   "installed on the PC\r",
                   plat::vbOKOnly | plat::vbExclamation, kErrorTitle);
      UnloadProgressBox(progress);
      return;
    }
    SetProgressStep(progress, "Creating new spreadsheet");
    FillSheet(*sheet, grid, title, progress, first, last);
    sheet->Show();
  } catch (...) {
    const plat::RuntimeError error = AsRuntimeError(std::current_exception());
    plat::MsgBox("An error occurred while creating the OPEN OFFICE WorkSheet.\rThe error number is " +
                     plat::Str(error.number()) + "\rThe error description is " + error.description() + "\r",
                 plat::vbOKOnly | plat::vbExclamation, kErrorTitle);
  }
  UnloadProgressBox(progress);
}

void WriteGridSpreadsheet(plat::FlexGridData& grid, const std::string& title, const std::string& path) {
  plat::CalcDocument sheet{plat::CalcDocument::Detached{}};
  // Every data row, with no progress box.
  FillSheet(sheet, grid, title, false, 1, grid.Rows() - 1);
  sheet.Save(path);
}

}  // namespace bym
