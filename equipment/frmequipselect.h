#pragma once
// The equipment selector: a small modal window listing one table of the equipment table file
// (equipment types, load beams or end frames), in which the user picks one row. It reads the
// file and never writes it.
//
//   frmEquipSelect selector(editorWindow);
//   selector.EquipType = 1;            // 1 equipment types, 2 load beams, 3 end frames
//   selector.Rowdata = currentId;      // passed in, not read
//   selector.Show();                   // modal
//   if (selector.Rowdata > 0) ...      // the chosen EquipmentId; -1 when cancelled
//
// or in one call: SelectEquipment(1, currentId, editorWindow).
#include <QDialog>

#include <cstdint>

#include "core/ui/wheelhook.h"

class QPushButton;

namespace plat {
class FlexGrid;
}

namespace bym {

class frmEquipSelect : public QDialog, public MouseWheelReceiver {
  Q_OBJECT
public:
  // The owner is the window the selector is centred on (the parameters editor).
  explicit frmEquipSelect(QWidget* owner = nullptr);
  ~frmEquipSelect() override;

  // The table to list (a RecordType: 1, 2 or 3).
  int32_t EquipType = 0;
  // After the showing: the chosen row's EquipmentId, or -1 when the user cancelled (Cancel,
  // Esc or the close box). Set by the caller before; not read.
  int32_t Rowdata = 0;

  // Loads the window for EquipType (caption, list) and shows it modally until a row is accepted
  // or the user cancels.
  void Show();

  // Accept (0; Enter and a double click too) and Cancel (1).
  void cmdConfirm_Click(int index);
  // Scrolls by half the grid's height in rows (at least 10) and selects the new top row.
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;

  plat::FlexGrid* grdData = nullptr;
  QPushButton* cmdConfirm[2] = {nullptr, nullptr};

protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Form_Load();
  void LoadEquipmentMenu();
  void InitializeGrid();
  void FitToColumns();
};

// Shows the selector for one table over `owner` and gives back its Rowdata: the chosen
// EquipmentId, or -1 when cancelled.
int32_t SelectEquipment(int32_t equipType, int32_t rowdata, QWidget* owner);

}  // namespace bym
