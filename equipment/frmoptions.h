#pragma once
// The Options window: the three equipment tables of the table file "CompTable.FIL" (equipment
// types, load beams, end frames) on the first three tabs, each a grid with its cell editor, and
// the folder, logo, user and company settings on the fourth. The tables are edited in memory and
// saved by File > Save Changes; each setting is stored the moment it changes.
//
// The window's jobs are spread over three files: frmoptions.cpp (loading, layout, the settings
// tab, the wheel, help and closing), frmoptionstables.cpp (the grids, their row commands, loading
// and saving the table file) and frmoptionseditor.cpp (the cell editor).
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/wheelhook.h"
#include "records/equipmentrecord.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class FlexGrid;
class TabControl;
}  // namespace plat

namespace bym {

class CellEditBox;

class frmOptions : public QMainWindow, public MouseWheelReceiver {
  Q_OBJECT
public:
  // The window's load: placement, unit system, the tables from the table file, the settings.
  explicit frmOptions(QWidget* parent = nullptr);
  ~frmOptions() override;

  // Unloads the window: asks to save changed tables first ("SAVE CHANGES": Yes saves, No drops
  // the changes, Cancel keeps the window), then stores the placement unless minimized. False
  // when the window stays loaded: Cancel, or a save that did not happen.
  bool Unload();
  bool Unloaded() const { return unloaded_; }

  // ---- the tables ---------------------------------------------------------------------------
  // Empties grid `table` (0 to 2) and gives it its columns.
  void InitTableGrid(int16_t table);
  // Fills the three grids from the table file. A damaged or unreadable file is named in a
  // message and leaves the tables empty; the file stays as it is.
  void LoadEquipmentTables();
  // Writes the three grids to the table file and disables Save Changes. False when nothing was
  // written: a cell that is not a number or out of range (named in a message and made the
  // current cell), a table file that this window did not load and the user would not replace,
  // or a file that could not be written (message).
  bool SaveEquipmentTables();

  // ---- commands -----------------------------------------------------------------------------
  void mnuFileSub_Click(int index);  // 0 Save Changes, 2 Close
  void mnuCopyRow_Click();
  void mnuPasteRow_Click();
  void mnuDeleteRow_Click();
  void mnuInsertRow_Click();
  void mnuHelpSub_Click(int index);  // 0 Contents, 1 Glossary
  void cmdGetDirectory_Click(int index);
  void cmdGetFile_Click(int index);  // 0 choose the logo, 1 "No Logo File"

  // Scrolls the grid on show by half its height in rows (at least 10) and makes the new top row
  // the current one. Nothing on the settings tab.
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;

  // ---- the cell editor ----------------------------------------------------------------------
  // Grid `i` got the focus: the box is laid over its current cell with the cell's text.
  void grdData_GotFocus(int i);
  // The box's handlers: a key (true when used up), a typed character (false discards it), a
  // change of its text (written into the cell under the box), a click (double-deep toggle).
  bool txtDummy_KeyDown(int i, int keyCode, int shift);
  bool txtDummy_KeyPress(int i, int keyAscii);
  void txtDummy_Change(int i);
  void txtDummy_Click(int i);

  // The cell under the box, when it was laid; F2 mode of the arrow keys.
  int32_t EditRow = 0;
  int32_t EditCol = 0;
  bool EditMode = false;

  // ---- controls, by their names -------------------------------------------------------------
  plat::TabControl* SSTab1 = nullptr;
  std::array<plat::FlexGrid*, 3> grdData{};
  std::array<CellEditBox*, 3> txtDummy{};
  std::array<QLineEdit*, 3> txtUserInfo{};
  std::array<QLineEdit*, 4> txtFileLocn{};
  std::array<QPushButton*, 3> cmdGetDirectory{};
  std::array<QPushButton*, 2> cmdGetFile{};
  QLabel* imgLogo = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuHelp = nullptr;
  std::array<QAction*, 3> mnuFileSub{};
  QAction* mnuCopyRow = nullptr;
  QAction* mnuPasteRow = nullptr;
  QAction* mnuDeleteRow = nullptr;
  QAction* mnuInsertRow = nullptr;
  std::array<QAction*, 2> mnuHelpSub{};

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A row as it was loaded from (or last saved to) the table file.
  struct StoredRow {
    EquipmentRecord record;
    std::vector<std::string> cells;
  };

  void BuildMenus();
  void BuildTableTab(int table);
  void BuildSettingsTab();
  void LoadPlacement();
  void SavePlacement();
  void SetUnitSystem();
  void ShowFileLocations();
  void ShowLogoPreview();
  void SetChanged();
  // The position question of Insert Row and Paste Row: nullopt when cancelled.
  std::optional<int32_t> AskRowPosition(int table);
  // One more than every identifier the three grids or the table file have given.
  int32_t NewIdentifier();
  void Renumber(int table);
  std::vector<std::string> RowCellsOf(int table, int32_t row) const;
  // True when the cell's text is what the row held when it was loaded or last saved.
  bool CellAsStored(int table, int32_t row, int32_t col, const std::string& text) const;
  // The first cell that may not be saved: its table, row and column and the message.
  bool CheckChangedCells();
  // The box of grid `i` over its cell (out of sight while the cell is scrolled away).
  void PositionBox(int i);
  // The write-back of the navigation keys; false when the cell does not read as a number.
  bool WriteBack(int i);

  std::array<std::vector<std::optional<StoredRow>>, 3> stored_;
  int32_t highestIdentifier_ = 0;
  // The table file the grids came from, and whether it was read as sound; a save elsewhere or
  // over a file that was refused asks first.
  std::string loadedPath_;
  bool loadedSound_ = false;
  // The table the copied row came from (Paste Row).
  int copiedFrom_ = -1;
  int editGrid_ = -1;
  bool unloaded_ = false;
};

// The Contents (0) or Glossary (1) help page of the Options window.
std::string OptionsHelpFileName(int index);

// Tools > Customize: shows the Options window modally without owner, loading it unless a
// window kept by Cancel at its save question is still loaded, and unloads it when the showing
// ends. Failures of either step are ignored.
void ShowOptionsWindow();
// The Options window kept loaded, if any (for the program's end and for tests).
frmOptions* LoadedOptionsWindow();
// Unloads a kept Options window at the program's end: false when the user chose Cancel at its
// save question.
bool UnloadOptionsWindow();

}  // namespace bym
