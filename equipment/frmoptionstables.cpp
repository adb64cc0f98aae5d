// The Options window's equipment grids: their columns, the row commands of the Edit menu, and
// loading and saving the table file.
#include <QAction>
#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "core/modulestate.h"
#include "platform/shellhelpers.h"
#include "core/toolsbinding.h"
#include "equipment/celleditbox.h"
#include "equipment/equipmentcolumns.h"
#include "equipment/frmoptions.h"
#include "records/equipmenttables.h"
#include "platform/runtime/codepage.h"
#include "platform/dialogs.h"
#include "platform/runtime/filereading.h"
#include "platform/controls/flexgrid.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/controls/tabcontrol.h"

namespace bym {

namespace {

constexpr int kSettingsTab = 3;
const char* const kNewNamePrompts[] = {"Enter New Equipment Name.", "Enter New Load Beam Name.",
                                       "Enter New End Frame Name."};
const char* const kTableNames[] = {"equipment type", "load beam", "end frame"};

std::string Joined(const std::vector<std::string>& cells) {
  std::string text;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) text += '\t';
    text += cells[c];
  }
  return text;
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace

// Adds the page, grid and edit box of table `table` (0 to 2); each handler captures `table`. The
// row commands and CheckChangedCells use the tab index as the table number, so these pages must be
// tabs 0, 1 and 2 in table order.
void frmOptions::BuildTableTab(int table) {
  QWidget* page = SSTab1->AddTab(table == 0 ? "Equipment Options" : table == 1 ? "Load Beam Options" : "End Frame Options");
  auto* layout = new QVBoxLayout(page);
  const int margin = plat::Pixels(120);
  layout->setContentsMargins(margin, margin, margin, margin);
  auto* grid = new plat::FlexGrid(page, "grdData");
  grid->setProperty("Index", table);
  layout->addWidget(grid);
  grdData[static_cast<size_t>(table)] = grid;

  // The box is a child of the grid's viewport so that it can be laid over a cell; PositionBox
  // moves it when the grid scrolls.
  auto* box = new CellEditBox(grid->viewport(), "txtDummy");
  box->setProperty("Index", table);
  txtDummy[static_cast<size_t>(table)] = box;
  box->onKeyDown = [this, table](int keyCode, int shift) { return txtDummy_KeyDown(table, keyCode, shift); };
  box->onKeyPress = [this, table](int keyAscii) { return txtDummy_KeyPress(table, keyAscii); };
  box->onClick = [this, table] { txtDummy_Click(table); };
  // All the text is selected on focus, so typing replaces the cell's value rather than adding to
  // it.
  box->onGotFocus = [box] { plat::SelectAllText(box); };
  // Leaving the box puts its background back to the application's base colour and ends EditMode,
  // whatever colour editing gave it.
  box->onLostFocus = [this, box] {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    box->setPalette(palette);
    EditMode = false;
  };
  connect(box, &QLineEdit::textChanged, this, [this, table] { txtDummy_Change(table); });
  connect(grid, &plat::FlexGrid::GotFocus, this, [this, table] { grdData_GotFocus(table); });
  connect(grid, &plat::FlexGrid::Scroll, this, [this, table] { PositionBox(table); });
}

// Leaves only the caption row, with the columns of `table`. stored_ is reset to match, with one
// empty entry for that row. A table outside 0 to 2 changes nothing, but DoEvents still runs.
void frmOptions::InitTableGrid(int16_t table) {
  if (table >= 0 && table < 3) {
    plat::FlexGrid* grid = grdData[static_cast<size_t>(table)];
    grid->SetRows(1);
    grid->Clear();
    grid->SetFixedCols(0);
    grid->SetFormatString(EquipmentFormatString(table));
    const auto columns = EquipmentColumns(table);
    for (size_t c = 0; c < columns.size(); ++c) grid->SetColData(static_cast<int32_t>(c), columns[c].kind);
    // stored_[t][r] belongs to grid row r; it is empty for the captions and for rows added since
    // the last load or save.
    stored_[static_cast<size_t>(table)].assign(1, std::nullopt);
  }
  plat::DoEvents();
}

// Every column is included, column 0 (the row number) too, so index c is grid column c.
std::vector<std::string> frmOptions::RowCellsOf(int table, int32_t row) const {
  const plat::FlexGrid* grid = grdData[static_cast<size_t>(table)];
  std::vector<std::string> cells;
  for (int32_t c = 0; c < grid->Cols(); ++c) cells.push_back(grid->TextMatrix(row, c));
  return cells;
}

// A successful save disables this item again.
void frmOptions::SetChanged() { mnuFileSub[0]->setEnabled(true); }

// ---- loading and saving ----------------------------------------------------------------------

void frmOptions::LoadEquipmentTables() {
  // The grids are reset first, so each early return below leaves the tables empty, with captions
  // only.
  for (int16_t t = 0; t < 3; ++t) InitTableGrid(t);
  const std::string path = EquipmentTableFilePath();
  // SaveEquipmentTables compares its path with these two to decide whether to ask before writing
  // over a file.
  loadedPath_ = path;
  loadedSound_ = false;
  // Reset so that a load which fails keeps no highest identifier from an earlier file.
  highestIdentifier_ = 0;
  // Only a file surely not there leaves the tables empty without a word. One the tools library
  // did not find for another reason (it could not look it up) is read, and a failure told, so
  // that it is never saved over unasked.
  std::error_code lookup;
  if (EXIST(path) != -1 && !std::filesystem::exists(path, lookup) && !lookup) {
    loadedSound_ = true;  // nothing there to be replaced unasked
    return;
  }
  std::string bytes;
  try {
    bytes = plat::ReadWholeFile(path);
  } catch (const plat::RuntimeError& e) {
    // loadedSound_ is still false, so a later save to this path asks first.
    plat::MsgBox("The equipment table file\n" + path + "\ncould not be read: " + e.description() +
                     ".\n\nThe tables are shown empty; the file is left as it is.",
                 plat::vbExclamation);
    return;
  }
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // An empty string means sound; an empty file counts as sound, so it loads as three empty tables.
  // The check runs before any record is taken, so a damaged file adds no rows at all.
  const std::string damage = EquipmentTableDamage(file);
  if (!damage.empty()) {
    plat::MsgBox("The equipment table file\n" + path + "\nis damaged: " + damage +
                     ".\n\nIt was not loaded and is left as it is; it is replaced only if you save the tables.",
                 plat::vbExclamation);
    return;
  }
  const EquipmentTables tables = EquipmentTablesFrom(file);
  for (int t = 0; t < 3; ++t) {
    plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
    for (const EquipmentRecord& record : tables.Tables[static_cast<size_t>(t)]) {
      // grid->Rows() is the index the new row will get: with the caption alone it is 1.
      const std::vector<std::string> cells = RowCells(record, t, grid->Rows());
      grid->AddItem(Joined(cells));
      // The identifier lives in the hidden row data, not in a cell; the save takes it from there.
      grid->SetRowData(grid->Rows() - 1, record.EquipmentId);
      // The record and the cells it was shown with are kept side by side, so that a save can tell
      // edited cells from untouched ones; stored_ grows with the grid, row for row.
      stored_[static_cast<size_t>(t)].push_back(StoredRow{record, cells});
    }
  }
  // This also counts the identifiers of rows deleted before the file was written, so they are
  // never given again.
  highestIdentifier_ = tables.HighestIdentifier;
  loadedSound_ = true;
}

// False for a row with no stored copy or a column beyond it. Rows added since the last load or
// save are therefore checked in full.
bool frmOptions::CellAsStored(int table, int32_t row, int32_t col, const std::string& text) const {
  const auto& rows = stored_[static_cast<size_t>(table)];
  if (row < 0 || static_cast<size_t>(row) >= rows.size() || !rows[static_cast<size_t>(row)]) return false;
  const std::vector<std::string>& cells = rows[static_cast<size_t>(row)]->cells;
  return col >= 0 && static_cast<size_t>(col) < cells.size() && cells[static_cast<size_t>(col)] == text;
}

// Checks each cell that differs from what was loaded or last saved; column 0 holds only the row
// number. Unchanged cells are not checked again. At the first refused cell, that cell is brought
// into view, the message is shown, and false ends the save.
bool frmOptions::CheckChangedCells() {
  for (int t = 0; t < 3; ++t) {
    plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
    for (int32_t r = 1; r < grid->Rows(); ++r) {
      const std::vector<std::string> cells = RowCellsOf(t, r);
      for (int32_t c = 1; c < grid->Cols(); ++c) {
        if (CellAsStored(t, r, c, cells[static_cast<size_t>(c)])) continue;
        const CellCheck check = CheckCell(t, c, cells[static_cast<size_t>(c)]);
        if (check.message.empty()) continue;
        SSTab1->SetTab(t);
        grid->SetRow(r);
        grid->SetCol(c);
        grid->ShowCell(r, c);
        // Renumber keeps column 0 equal to the row index, so r is the number the user sees.
        plat::MsgBox("Row " + std::to_string(r) + ": " + check.message + "\n\nThe tables were not saved.",
                     plat::vbExclamation, check.title);
        return false;
      }
    }
  }
  return true;
}

bool frmOptions::SaveEquipmentTables() {
  if (!CheckChangedCells()) return false;
  const std::string path = EquipmentTableFilePath();
  std::error_code ec;
  // A file this window did not read (one in a newly chosen folder, or one refused as damaged or
  // unreadable) is replaced only when the user says so; so is one that cannot even be looked up.
  const bool there = std::filesystem::exists(path, ec);
  // Example: saving to the path just loaded, when it loaded soundly, asks nothing. After the
  // folder is changed, an existing file at the new path, or one whose lookup failed (ec set),
  // needs a Yes. A path with no file and no lookup error is written without asking.
  if ((there || ec) && !(path == loadedPath_ && loadedSound_)) {
    const std::string why = path == loadedPath_ ? "It was not loaded here because it could not be read as a table file."
                                                : "It is not the file the tables on show were loaded from.";
    // "may hold" is chosen when only the lookup failed and the file may or may not be there.
    const int answer = plat::MsgBox("The folder\n" + FolderOf(path) + (there ? "\nalready holds" : "\nmay hold") +
                                        " an equipment table file. " + why +
                                        "\n\nReplace it with the tables on show?",
                                    plat::vbYesNo | plat::vbQuestion | plat::vbDefaultButton2, "SAVE CHANGES");
    if (answer != plat::vbYes) return false;
  }

  EquipmentTables tables;
  // The highest identifier ever given goes along, so the ids of deleted rows are not handed out
  // again.
  tables.HighestIdentifier = highestIdentifier_;
  std::array<std::vector<std::vector<std::string>>, 3> shown;
  for (int t = 0; t < 3; ++t) {
    plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
    for (int32_t r = 1; r < grid->Rows(); ++r) {
      std::vector<std::string> cells = RowCellsOf(t, r);
      EquipmentRecord record = RecordFromCells(cells, t);
      // Rows added since the last load or save have no stored copy, so the record comes from the
      // shown cells alone.
      const std::optional<StoredRow>& stored = stored_[static_cast<size_t>(t)][static_cast<size_t>(r)];
      if (stored) KeepUnchangedFields(record, cells, stored->record, stored->cells, t);
      // An identifier below 1 is given a new one while the tables are written
      // (EquipmentTableRecords).
      record.EquipmentId = grid->RowData(r);
      tables.Tables[static_cast<size_t>(t)].push_back(std::move(record));
      shown[static_cast<size_t>(t)].push_back(std::move(cells));
    }
  }
  // The qualified name reaches the free function; unqualified, it would find this member.
  try {
    ::bym::SaveEquipmentTables(tables, path);
  } catch (const plat::RuntimeError& e) {
    std::string message = "The equipment tables could not be saved to\n" + path + "\n\n" + e.description() +
                          ". The file there is as it was.";
    // An installed program's table is the usual case: the edits stay on show, and another
    // folder is where they can be kept. The error names what may not be written.
    if (e.number() == plat::errPermissionDenied)
      message += "\n\nYour changes are still on show. To keep them, choose a folder you may write as the "
                 "Equipment Listing Folder on the User Information tab, and save them there.";
    plat::MsgBox(message, plat::vbExclamation);
    // On failure stored_, the identifiers and the enabled menu item stay as they were, so the
    // edits can be saved again.
    return false;
  }
  // Rows that had no identifier keep the one they were given; what was saved is what a later
  // save compares the cells with.
  for (int t = 0; t < 3; ++t) {
    // The save hands back the tables as written. Row r is record r - 1 because the records were
    // pushed in row order from row 1.
    plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
    for (int32_t r = 1; r < grid->Rows(); ++r) {
      const EquipmentRecord& record = tables.Tables[static_cast<size_t>(t)][static_cast<size_t>(r - 1)];
      grid->SetRowData(r, record.EquipmentId);
      // The cells shown at this save become the baseline for the next CheckChangedCells and
      // KeepUnchangedFields.
      stored_[static_cast<size_t>(t)][static_cast<size_t>(r)] = StoredRow{record, shown[static_cast<size_t>(t)][static_cast<size_t>(r - 1)]};
    }
  }
  highestIdentifier_ = tables.HighestIdentifier;
  loadedPath_ = path;
  loadedSound_ = true;
  mnuFileSub[0]->setEnabled(false);
  return true;
}

// ---- row commands ----------------------------------------------------------------------------

std::optional<int32_t> frmOptions::AskRowPosition(int table) {
  plat::FlexGrid* grid = grdData[static_cast<size_t>(table)];
  // The default is Rows(), the place after the last row; an empty answer cancels.
  const std::string answer = plat::InputBox("Enter Row Number to add", "ROW NUMBER", std::to_string(grid->Rows()));
  if (answer.empty()) return std::nullopt;
  double value = 0;
  try {
    value = plat::Val(answer);
  } catch (const plat::RuntimeError&) {  // beyond any number: the end it points to
    value = plat::Trim(answer).starts_with('-') ? -HUGE_VAL : HUGE_VAL;
  }
  const double rows = grid->Rows();
  // Clamping before rounding keeps the cast in range. With Rows() 5: "2.5" gives 2 (half to even),
  // "0" and "-3" give 1, "9" gives 5 (appended).
  return static_cast<int32_t>(std::clamp(plat::RoundHalfEven(std::clamp(value, -1.0, rows + 1)), 1.0, rows));
}

// The new identifier is checked against every row of all three tables, since the file's
// identifiers are unique across tables. highestIdentifier_ keeps it even if its row is deleted
// before the save, so it is not given twice.
int32_t frmOptions::NewIdentifier() {
  int32_t highest = highestIdentifier_;
  std::set<int32_t> taken;
  for (const plat::FlexGrid* grid : grdData) {
    for (int32_t r = 1; r < grid->Rows(); ++r) {
      highest = std::max(highest, grid->RowData(r));
      taken.insert(grid->RowData(r));
    }
  }
  const int32_t id = NewEquipmentId(highest, taken);
  highestIdentifier_ = std::max(highest, id);
  return id;
}

// Column 0 is rewritten as the row index after rows move. Example: inserting at 2 among rows 1 to
// 4 turns the old rows 2 to 4 into 3 to 5.
void frmOptions::Renumber(int table) {
  plat::FlexGrid* grid = grdData[static_cast<size_t>(table)];
  for (int32_t r = 1; r < grid->Rows(); ++r) grid->SetTextMatrix(r, 0, std::to_string(r));
}

void frmOptions::mnuInsertRow_Click() {
  const int t = SSTab1->Tab();
  // The settings tab and any tab after it hold no table grid.
  if (t < 0 || t >= kSettingsTab) return;
  const std::string name = plat::InputBox(kNewNamePrompts[t], "NEW OPTION", "");
  if (name.empty()) return;
  const std::optional<int32_t> p = AskRowPosition(t);
  if (!p) return;
  plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
  std::vector<std::string> cells = {std::to_string(*p), name};
  for (std::string& cell : NewRowCells(t)) cells.push_back(std::move(cell));
  grid->AddItem(Joined(cells), *p);
  // stored_ gets an empty entry at the same index, staying parallel to the grid, so every cell of
  // the new row is checked on save.
  stored_[static_cast<size_t>(t)].insert(stored_[static_cast<size_t>(t)].begin() + *p, std::nullopt);
  grid->SetRowData(*p, NewIdentifier());
  Renumber(t);
  SetChanged();
  // The box showed a cell that has moved; it comes back when the grid next gets the focus.
  txtDummy[static_cast<size_t>(t)]->hide();
}

void frmOptions::mnuDeleteRow_Click() {
  const int t = SSTab1->Tab();
  if (t < 0 || t >= kSettingsTab) return;
  plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
  const int32_t row = grid->Row();
  if (row < 1) return;  // the captions are no row to delete
  const std::string prompt =
      "Delete Equipment " + plat::Trim(grid->TextMatrix(row, 0)) + " - " + plat::Trim(grid->TextMatrix(row, 1));
  if (plat::MsgBox(prompt, plat::vbYesNo | plat::vbDefaultButton2, "Confirm Delete") != plat::vbYes) return;
  // With one data row left (Rows() is 2), the grid is reset to its captions, and stored_ with it.
  // highestIdentifier_ still covers the deleted row's identifier.
  if (grid->Rows() < 3) {
    InitTableGrid(static_cast<int16_t>(t));
  } else {
    grid->RemoveItem(row);
    // The matching stored_ entry goes too, so the later rows keep their stored copies.
    stored_[static_cast<size_t>(t)].erase(stored_[static_cast<size_t>(t)].begin() + row);
  }
  Renumber(t);
  SetChanged();
  txtDummy[static_cast<size_t>(t)]->hide();
}

void frmOptions::mnuCopyRow_Click() {
  const int t = SSTab1->Tab();
  if (t < 0 || t >= kSettingsTab) return;
  plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
  std::string kept;
  // Only a single selected data row is kept; otherwise an empty text is kept. The kept text
  // includes column 0, which Renumber rewrites after a paste.
  if (grid->Row() >= 1 && grid->RowSel() == grid->Row()) kept = Joined(RowCellsOf(t, grid->Row()));
  mnuPasteRow->setProperty("Tag", QString::fromStdString(kept));
  mnuPasteRow->setEnabled(true);
  // The paste checks this against its own tab.
  copiedFrom_ = t;
}

void frmOptions::mnuPasteRow_Click() {
  const int t = SSTab1->Tab();
  if (t < 0 || t >= kSettingsTab) return;
  // A negative copiedFrom_ means there is nothing to paste.
  if (copiedFrom_ < 0) return;
  if (copiedFrom_ != t) {
    // The cells of another table would land in columns of other meanings and units.
    plat::MsgBox(std::string("The row was copied from the ") + kTableNames[copiedFrom_] +
                     " table; it can be pasted only into that table.",
                 plat::vbExclamation, "Paste Row");
    return;
  }
  const std::optional<int32_t> p = AskRowPosition(t);
  if (!p) return;
  plat::FlexGrid* grid = grdData[static_cast<size_t>(t)];
  grid->AddItem(mnuPasteRow->property("Tag").toString().toStdString(), *p);
  stored_[static_cast<size_t>(t)].insert(stored_[static_cast<size_t>(t)].begin() + *p, std::nullopt);
  // The copy gets its own new identifier rather than the original's; with no stored copy, all its
  // cells are checked on save.
  grid->SetRowData(*p, NewIdentifier());
  Renumber(t);
  SetChanged();
  txtDummy[static_cast<size_t>(t)]->hide();
}

}  // namespace bym
