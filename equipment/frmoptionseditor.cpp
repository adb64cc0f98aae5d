// The Options window's cell editor: the box laid over the current cell of a grid, its keys, its
// character filter and its writing into the cell.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "core/drawing/dimensions.h"
#include "platform/shellhelpers.h"
#include "equipment/celleditbox.h"
#include "equipment/cellnavigation.h"
#include "equipment/equipmentcolumns.h"
#include "equipment/frmoptions.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "platform/keycodes.h"
#include "platform/controls/tabcontrol.h"

namespace bym {

namespace {

Qt::Alignment BoxAlignment(int16_t columnAlignment) {
  if (columnAlignment >= plat::flexAlignCenterTop && columnAlignment <= plat::flexAlignCenterBottom) return Qt::AlignHCenter;
  if (columnAlignment >= plat::flexAlignRightTop && columnAlignment <= plat::flexAlignRightBottom) return Qt::AlignRight;
  return Qt::AlignLeft;
}

}  // namespace

void frmOptions::grdData_GotFocus(int i) {
  plat::FlexGrid* grid = grdData[static_cast<size_t>(i)];
  CellEditBox* box = txtDummy[static_cast<size_t>(i)];
  // A grid opens with its captions as the current row; the box never edits them.
  if (grid->Row() < grid->FixedRows()) {
    if (grid->Rows() <= grid->FixedRows()) return;
    grid->SetRow(grid->FixedRows());
  }
  EditRow = grid->Row();
  EditCol = grid->Col();
  editGrid_ = i;
  grid->ShowCell(EditRow, EditCol);
  PositionBox(i);
  box->setAlignment(BoxAlignment(grid->ColAlignment(EditCol)) | Qt::AlignVCenter);
  box->setText(QString::fromStdString(grid->TextMatrix(EditRow, EditCol)));
  box->show();
  box->setFocus();
  plat::SelectAllText(box);
}

void frmOptions::PositionBox(int i) {
  if (editGrid_ != i) return;
  plat::FlexGrid* grid = grdData[static_cast<size_t>(i)];
  CellEditBox* box = txtDummy[static_cast<size_t>(i)];
  if (EditRow >= grid->Rows() || EditCol >= grid->Cols()) return;
  // The box stays with the cell it edits while the grid scrolls, out of sight when that cell is.
  const QRect cell = grid->CellRect(EditRow, EditCol);
  if (cell.isEmpty()) {
    box->move(-box->width() - 10, -box->height() - 10);
  } else {
    box->setGeometry(cell.translated(-grid->viewport()->pos()).adjusted(1, 1, -1, -1));
  }
}

void frmOptions::txtDummy_Change(int i) {
  // Into the cell the box was laid over, even when the wheel has moved the current row since.
  plat::FlexGrid* grid = grdData[static_cast<size_t>(i)];
  if (editGrid_ != i || EditRow < grid->FixedRows() || EditRow >= grid->Rows() || EditCol >= grid->Cols()) return;
  grid->SetTextMatrix(EditRow, EditCol, txtDummy[static_cast<size_t>(i)]->text().toStdString());
  SetChanged();
}

void frmOptions::txtDummy_Click(int i) {
  if (EditCol != 7) return;
  CellEditBox* box = txtDummy[static_cast<size_t>(i)];
  box->setText(QString::fromStdString(ToggledDoubleDeep(box->text().toStdString())));
  SetChanged();
}

bool frmOptions::txtDummy_KeyPress(int i, int keyAscii) {
  plat::FlexGrid* grid = grdData[static_cast<size_t>(i)];
  if (EditCol < 0 || EditCol >= grid->Cols()) return true;
  return CellCharacterAccepted(EditCol, grid->ColData(EditCol), keyAscii);
}

bool frmOptions::WriteBack(int i) {
  plat::FlexGrid* grid = grdData[static_cast<size_t>(i)];
  if (EditRow < 1 || EditCol < 1 || EditRow >= grid->Rows() || EditCol >= grid->Cols()) return true;
  const int32_t kind = grid->ColData(EditCol);
  const std::string text = grid->TextMatrix(EditRow, EditCol);
  // A cell the user has not changed is left as it is, also when its value lies outside today's
  // limits (a table written before them): only what the user typed is checked, as by the save.
  if (CellAsStored(i, EditRow, EditCol, text)) return true;
  const CellCheck check = CheckCell(i, EditCol, text);
  if (!check.message.empty() && !check.clampedTo) {
    plat::MsgBox(check.message, plat::vbExclamation, check.title);
    return false;
  }
  if (kind != kDimensionColumn) return true;
  if (check.clampedTo) plat::MsgBox(check.message, plat::vbOKOnly, check.title);
  const double value = check.clampedTo ? *check.clampedTo : ParseDimension("DIM", text);
  grid->SetTextMatrix(EditRow, EditCol, FormatDimension(value, false, false));
  return true;
}

bool frmOptions::txtDummy_KeyDown(int i, int keyCode, int shift) {
  CellEditBox* box = txtDummy[static_cast<size_t>(i)];
  plat::FlexGrid* grid = grdData[static_cast<size_t>(SSTab1->Tab() >= 0 && SSTab1->Tab() < 3 ? SSTab1->Tab() : i)];
  const bool ctrl = shift & plat::CtrlMask;
  if (keyCode == 'C' && ctrl) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(box->text());
    return true;
  }
  if (keyCode == 'V' && ctrl) {
    const QString pasted = QGuiApplication::clipboard()->text();
    // A number or a length that does not read as one is refused: the filter cannot stop a paste.
    const CellCheck check = CheckCell(i, EditCol, pasted.toStdString());
    if (!check.message.empty() && !check.clampedTo) {
      plat::MsgBox(check.message, plat::vbExclamation, check.title);
      return true;
    }
    box->setText(pasted);
    return true;
  }
  if (keyCode == plat::vk::F2) {
    EditMode = !EditMode;
    return true;
  }
  if ((keyCode == plat::vk::Left || keyCode == plat::vk::Right) && EditMode) return false;
  if (keyCode == plat::vk::Tab && ctrl) return false;  // the tab control's: the next tab
  const std::optional<GridCell> to =
      NavigateCell(keyCode, shift, GridCell{grid->Row(), grid->Col()}, grid->Rows(), grid->Cols());
  if (!to) return false;
  if (!WriteBack(i)) {
    box->setFocus();
    return true;
  }
  if (to->row >= grid->FixedRows() && to->row < grid->Rows()) grid->SetRow(to->row);
  if (to->col >= 0 && to->col < grid->Cols()) grid->SetCol(to->col);
  EditMode = false;
  // The focus passes through the grid, which lays the box over its current cell again.
  grid->setFocus();
  grdData_GotFocus(static_cast<int>(std::find(grdData.begin(), grdData.end(), grid) - grdData.begin()));
  return true;
}

}  // namespace bym
