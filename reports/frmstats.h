#pragma once
// The report window: one grid that shows the statistics of every project of the run, the
// co-ordinates of the active project's segments or its bill of materials, chosen by FormType.
// The grid is rebuilt each time the window becomes active; F4 sorts it by the current column,
// Ctrl+C copies the current cell, F11 exports it to a spreadsheet and F12 prints it.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/ui/wheelhook.h"

class QLabel;
class QPushButton;

namespace plat {
class FlexGrid;
}

namespace bym {

class GridOutput;

class frmStats : public QDialog, public MouseWheelReceiver {
  Q_OBJECT
public:
  // The window's load: icon and placement.
  explicit frmStats(QWidget* parent = nullptr);
  ~frmStats() override;

  // "STATS", "COORD" or "BOM"; set before the window is shown.
  std::string FormType;
  // The active project window's segment count, for "COORD" and "BOM".
  int32_t MaxRows = 0;
  // Where F11 and F12 send the grid; without one the keys do nothing. The caller keeps it.
  GridOutput* Output = nullptr;
  // Scrolls the grid by half its height a notch (at least 10 rows), moving the current row along.
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;
  // Sorts the grid by its current column: right-aligned columns by the values their cells show,
  // the others as text; each column alternates between ascending and descending.
  void SortGrid(plat::FlexGrid& grdAnyGrid);

  QLabel* lblFunctionKeys = nullptr;
  QPushButton* cmdExit = nullptr;
  plat::FlexGrid* grdView = nullptr;

  // Window events.
  void Form_Activate();
  void Form_Deactivate();
  void Form_Resize();
  // The window's key preview: true when the key was taken.
  bool Form_KeyDown(int keyCode, int shift);
  void grdView_KeyDown(int keyCode, int shift);
  // Saves the placement once, unless the window is minimised.
  void Form_Unload();

  // A print or an export of the grid is running: the grid is not rebuilt and the window stays.
  bool GridBusy() const { return gridBusy_; }

public slots:
  void reject() override;

protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // Runs a print or an export of the grid, which yields to window events while it works.
  void RunGridOutput(const std::function<void()>& body);

  bool activatedOnce_ = false;
  bool deactivatedToOwnWindow_ = false;
  bool gridBusy_ = false;
  bool unloaded_ = false;
};

// Shows the report window modally for `formType` and unloads it when the user has closed it.
void ShowReportWindow(const std::string& formType, int32_t maxRows);

}  // namespace bym
