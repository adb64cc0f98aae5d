#pragma once
// The print output set-up: the modal window in which the user chooses the scale of a printed
// drawing from the scales that fit the current printer's page (or types one), moves the drawing
// on a preview of the page, turns the page, and fills in the title-block texts. The picture
// set-up fills its public members (PlotterSetupApi), shows it and reads them back.
//
// Changing the orientation turns the current printer at once, and the printer stays turned after
// Cancel and the close box too. Print is disabled while no scale fits the page.
#include <QDialog>

#include <string>

#include "output/scalelist.h"
#include "views/drawing/plottersetup.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace plat {
class PictureBox;
}

namespace bym {

class frmPlotterSetup : public QDialog, public PlotterSetupApi {
  Q_OBJECT
public:
  explicit frmPlotterSetup(QWidget* parent = nullptr);
  ~frmPlotterSetup() override;

  // PlotterSetupApi: shows the window modally until Print, Cancel or the close box.
  void Show() override;

  // The window's operations.
  void BuildScaleList();
  void DrawPagePreview(const std::string& caption);

  // The window's events, run by its controls (and by tests, which play the user).
  void Form_Activate();
  void lvScale_Click(int row);
  void txtScale_LostFocus();
  void optOrientation_Click(int index);
  // Mouse on the drawing outline: buttons 1 left, 2 right, 4 middle; x, y in twips within it.
  void picDraw_MouseDown(int button, float x, float y);
  void picDraw_MouseMove(int button, float x, float y);
  void picDraw_MouseUp();
  void cmdPrint_Click();
  void cmdCancel_Click();

  // The controls, by their names.
  QLabel* lblPrn[3] = {};
  QRadioButton* optOrientation[2] = {};
  QLineEdit* txtScale = nullptr;
  QLineEdit* txtInfo[3] = {};
  QTreeWidget* lvScale = nullptr;
  plat::PictureBox* picPaper = nullptr;
  QFrame* picDraw = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdPrint = nullptr;

  // The window's state.
  bool Activated = false;
  float PreviewRatio = 0;
  double ScaleFactor = 0;
  std::string MinimumScale;
  // The drawing outline on the preview, in preview twips.
  float DrawLeft = 0;
  float DrawTop = 0;
  float DrawWidth = 0;
  float DrawHeight = 0;

  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void PlaceDrawing();
  void DrawLogoOutline(float outlineWidth, float outlineHeight);
  // Takes the typed scale; false (with a message) when it is refused.
  bool TakeCustomScale();
  void FinishShowing(bool cancelled);

  float PaperWidth = 0;  // the preview box as designed, taken at the first activation
  float PaperHeight = 0;
  bool IsDragging = false;
  float DragStartX = 0;
  float DragStartY = 0;
  bool checkingScale_ = false;
  bool scaleEdited_ = false;
};

// Registers the window as the print output set-up of the picture set-up.
void RegisterPlotterSetup();

}  // namespace bym
