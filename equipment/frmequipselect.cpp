/*
 * Shows one equipment table as a list in a modal dialog and returns the identifier of the chosen
 * record. SelectEquipment sets EquipType and the starting Rowdata, then calls Show. Show runs
 * Form_Load, which formats the grid for the table EquipType names and fills it from the table
 * file, and then runs the dialog modally. Accept or a double-click stores the selected row's
 * RowData, the record's EquipmentId, in Rowdata; Cancel, Esc and the close box store -1. While the
 * dialog is active it takes the mouse wheel, which pages the grid.
 */
#include "equipment/frmequipselect.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <string>

#include "core/equipmentlookup.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "equipment/equipmentcolumns.h"
#include "records/equipmenttables.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/windowplacement.h"

namespace bym {

namespace {

using plat::Pixels;

// The window as designed, in twips: its size, the margin around the list and the step from one
// button to the next.
constexpr int kDesignWidth = 11000;
constexpr int kDesignHeight = 5000;
constexpr int kMargin = 120;
// The buttons are placed from the right edge, so FitToColumns can move them by the same rule when
// the window widens.
constexpr int kButtonPitch = 1560;

const char* Caption(int32_t equipType) {
  switch (equipType) {
    case kEquipmentTypeRecord: return "Select Equipment Type";
    case kLoadBeamRecord: return "Select Load Beam Configuration";
    case kEndFrameRecord: return "Select End Frame Configuration";
    default: return "Unknown Selection Type";
  }
}

}  // namespace

frmEquipSelect::frmEquipSelect(QWidget* owner) : QDialog(owner) {
  setObjectName("frmEquipSelect");
  setWindowTitle("Equipment Selector");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(Pixels(kDesignWidth), Pixels(kDesignHeight));
  plat::OpenCentredOnOwner(*this);

  grdData = new plat::FlexGrid(this, "grdData");
  grdData->SetFixedCols(0);
  grdData->setGeometry(Pixels(kMargin), Pixels(kMargin), Pixels(kDesignWidth - 2 * kMargin), Pixels(kDesignHeight - 840));
  // A double-click on a row acts as Accept.
  connect(grdData, &plat::FlexGrid::DblClick, this, [this] { cmdConfirm_Click(0); });

  const char* const captions[] = {"&Accept", "&Cancel"};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(captions[i], this);
    // Both buttons share one name and are told apart by their Index property and by the index
    // passed to cmdConfirm_Click.
    button->setObjectName("cmdConfirm");
    button->setProperty("Index", i);
    // Example: Accept's left edge is 11000 − 120 − 2 × 1560 = 7760 twips and Cancel's is 9320, so
    // Cancel ends 240 twips short of the right edge.
    button->setGeometry(Pixels(kDesignWidth - kMargin - (2 - i) * kButtonPitch), Pixels(kDesignHeight - 600), Pixels(1440),
                        Pixels(435));
    connect(button, &QPushButton::clicked, this, [this, i] { cmdConfirm_Click(i); });
    cmdConfirm[i] = button;
  }
  cmdConfirm[0]->setDefault(true);
  cmdConfirm[0]->setAutoDefault(true);
  cmdConfirm[1]->setAutoDefault(false);
}

frmEquipSelect::~frmEquipSelect() {
  // The selector lives on the caller's stack, and releasing the wheel here keeps the hook from
  // holding it after it is gone.
  ReleaseMouseWheel(this);
}

void frmEquipSelect::Show() {
  Form_Load();
  plat::ShowModal(*this);
}

void frmEquipSelect::Form_Load() {
  IgnoreErrors([&] {
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  IgnoreErrors([&] { setWindowTitle(Caption(EquipType)); });
  IgnoreErrors([&] { LoadEquipmentMenu(); });
  IgnoreErrors([&] { FitToColumns(); });
}

void frmEquipSelect::FitToColumns() {
  // The window grows to the width of the list's columns (the end frames' last column was cut
  // off), within the screen; the buttons keep their place at its right edge.
  int columns = 0;
  // ColWidth is in twips and is converted like the design sizes. The frame, the vertical scroll
  // bar and two pixels are added so the last column shows whole.
  for (int32_t c = 0; c < grdData->Cols(); ++c) columns += Pixels(grdData->ColWidth(c));
  const int grid = columns + 2 * grdData->frameWidth() + grdData->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
  int width = std::max(Pixels(kDesignWidth), grid + Pixels(2 * kMargin));
  // Example: on a screen 1920 pixels wide, the window never grows past 1728.
  if (const QScreen* screen = this->screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
  // The window only widens; a narrower result leaves it at its current size.
  if (width <= this->width()) return;
  resize(width, height());
  grdData->resize(width - Pixels(2 * kMargin), grdData->height());
  for (int i = 0; i < 2; ++i) cmdConfirm[i]->move(width - Pixels(kMargin + (2 - i) * kButtonPitch), cmdConfirm[i]->y());
}

void frmEquipSelect::InitializeGrid() {
  const int table = TableOfRecordType(EquipType);
  if (table >= 0) {
    // One row keeps only the header row, which the format string then fills. An unknown EquipType
    // leaves the grid as it was.
    grdData->SetRows(1);
    grdData->Clear();
    grdData->SetFormatString(EquipmentFormatString(table));
  }
  plat::DoEvents();
}

void frmEquipSelect::LoadEquipmentMenu() {
  StandardHandler handler("frmEquipSelect - LoadEquipmentMenu");
  handler.Step([&] { InitializeGrid(); });
  std::string path;
  std::string bytes;
  handler.Step([&] { path = EquipmentTableFilePath(); });
  handler.Step([&] { bytes = ReadEquipmentTableFile(path); });
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const std::string damage = EquipmentTableDamage(file);
  // A damaged file is reported and nothing is listed, so the grid keeps only its header row.
  if (!damage.empty()) {
    plat::MsgBox("The equipment table file\n" + path + "\nis damaged: " + damage + ".\n\nThere is nothing to choose from it.",
                 plat::vbExclamation);
    return;
  }
  const int table = TableOfRecordType(EquipType);
  handler.Step([&] {
    const EquipmentTables tables = EquipmentTablesFrom(file);
    if (table < 0) return;
    for (const EquipmentRecord& record : tables.Tables[static_cast<size_t>(table)]) {
      std::string item;
      // The row number is Rows() before AddItem, so the first record is numbered 1 under the
      // header. Its cells are joined by tabs, one per column.
      for (const std::string& cell : RowCells(record, table, grdData->Rows())) item += (item.empty() ? "" : "\t") + cell;
      grdData->AddItem(item);
      // RowData of the new last row holds the record's EquipmentId, which Accept returns.
      grdData->SetRowData(grdData->Rows() - 1, record.EquipmentId);
    }
  });
}

void frmEquipSelect::cmdConfirm_Click(int index) {
  if (index == 1) {
    Rowdata = -1;
    hide();
    return;
  }
  // Row 0 is the header, so nothing has been chosen and the dialog stays open.
  if (grdData->Row() == 0) {
    plat::MsgBox("You must select an Equipment Type", plat::vbOKOnly);
    grdData->setFocus();
    return;
  }
  Rowdata = grdData->RowData(grdData->Row());
  hide();
}

void frmEquipSelect::reject() {
  // Esc and the close box are a Cancel: the caller is told that nothing was chosen.
  cmdConfirm_Click(1);
  QDialog::reject();
}

void frmEquipSelect::closeEvent(QCloseEvent* event) {
  // The close box sets Rowdata to -1 like Cancel before the close goes on.
  cmdConfirm_Click(1);
  QDialog::closeEvent(event);
}

void frmEquipSelect::MouseWheel(int32_t&, int32_t& Rotation, int32_t&, int32_t&) { PageGridByWheel(*grdData, Rotation); }

void frmEquipSelect::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  HookMouseWheelOnActivation(this, this, event);
}

int32_t SelectEquipment(int32_t equipType, int32_t rowdata, QWidget* owner) {
  frmEquipSelect selector(owner);
  selector.EquipType = equipType;
  selector.Rowdata = rowdata;
  selector.Show();
  // Rowdata is read after the modal run has ended, holding what Accept, Cancel or the close box
  // left in it.
  return selector.Rowdata;
}

}  // namespace bym
