/*
 * Lets the user pick a print scale, place the drawing on a preview of the printer's page and enter
 * the title block's names. The constructor only builds the controls. On the first activation of
 * each showing, Form_Activate fills the names, and BuildScaleList reads the printer, sizes the
 * preview to its page, fills the scale list and draws the preview through DrawPagePreview. A list
 * click, a typed scale or a change of orientation redraws the preview with a new ScaleFactor, and
 * a drag moves the yellow outline inside the page. Print checks any pending typed scale and the
 * names, then writes the chosen scale, names and offsets back and closes. OutputBusy keeps the
 * orientation handler and drags out while the list is being rebuilt.
 */
#include "output/frmplottersetup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <optional>

#include "core/drawing/dimensions.h"
#include "core/errorhandler.h"
#include "core/drawing/drawprimitives.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/shellhelpers.h"
#include "core/toolsbinding.h"
#include "platform/drawing/colors.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/runtime/numbers.h"
#include "platform/drawing/picture.h"
#include "platform/controls/optiongroup.h"
#include "platform/controls/picturebox.h"
#include "platform/printer.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/settings.h"
#include "platform/windowplacement.h"
#include "records/projectrecord.h"
#include "records/storednames.h"

namespace bym {
namespace {

// The window as designed, in twips: 11580 by 6960 with its frame.
constexpr float kClientWidth = 11490;
// The client area without the frame: 11580 - 11490 leaves 90 twips for the side borders, and 6960
// - 6630 leaves 330 for the title bar and borders.
constexpr float kClientHeight = 6630;
// The preview box's place.
constexpr float kPaperLeft = 4440;
// Just below the instruction label, which sits at top 60.
constexpr float kPaperTop = 300;
// The drawing outline's colour, light yellow.
constexpr int32_t kDrawingColour = 0x00C0FFFF;
constexpr int32_t kTitleBlockFill = plat::vbGrayText;

using plat::Pixels;
using plat::Twips;
// Converts the designed twip layout to pixels, rounding each of the four values on its own.
QRect Rect(double left, double top, double width, double height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// Without a main window no view option counts as checked, so the preview then shows neither the
// title block nor the logo.
bool Checked(ViewOption option) { return MainWindow && MainWindow->ViewOptionChecked(option); }

// Sets the box's base colour back to the application palette's, dropping any base colour set on
// the box's own palette.
void RestoreBackground(QLineEdit* box) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
  box->setPalette(palette);
}

// The parent owns the label, so it needs no other owner.
QLabel* Label(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

frmPlotterSetup::frmPlotterSetup(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPlotterSetup");
  setWindowTitle("Print Output Setup");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  // The window keeps its designed size and cannot be resized.
  setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
  BuildControls();
  plat::OpenCentredOnOwner(*this);
}

frmPlotterSetup::~frmPlotterSetup() = default;

void frmPlotterSetup::BuildControls() {
  auto* Frame1 = new QGroupBox("Printer Information", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(Rect(120, 60, 4200, 2520));
  const char* const captions[] = {"Printer", "Page Size", "Orientation", "Scale"};
  // Caption rows stand 390 twips apart: 330, 720, 1110 and 1500.
  for (int k = 0; k < 4; ++k) Label(Frame1, captions[k], Rect(120, 330 + k * 390, 1080, 285));
  for (int k = 0; k < 3; ++k) {
    // Only three value labels exist. The third goes to row 3 (Scale), because the orientation
    // buttons take row 2.
    const int row = k == 2 ? 3 : k;
    lblPrn[k] = Label(Frame1, {}, Rect(1200, 330 + row * 390, 2880, 285));
    lblPrn[k]->setObjectName(QString("lblPrn(%1)").arg(k));
  }
  optOrientation[0] = new QRadioButton("Portrait", Frame1);
  optOrientation[1] = new QRadioButton("Landscape", Frame1);
  optOrientation[0]->setGeometry(Rect(1200, 1080, 1200, 300));
  optOrientation[1]->setGeometry(Rect(2520, 1080, 1440, 300));
  optOrientation[0]->setChecked(true);
  // Joins the two buttons so that checking one clears the other.
  plat::MakeOptionGroup({optOrientation[0], optOrientation[1]});
  Label(Frame1, "Custom Scale    1:", Rect(120, 1950, 1860, 285));
  txtScale = new QLineEdit(Frame1);
  txtScale->setObjectName("txtScale");
  txtScale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtScale->setGeometry(Rect(2040, 1890, 1080, 345));

  auto* fraTitleBlock = new QGroupBox("Title Block Information", this);
  fraTitleBlock->setObjectName("fraTitleBlock");
  fraTitleBlock->setGeometry(Rect(120, 2700, 4200, 1740));
  const char* const infoCaptions[] = {"Drawn By:", "Project Name", "Revision Description"};
  for (int k = 0; k < 3; ++k) {
    Label(fraTitleBlock, infoCaptions[k], Rect(120, 375 + k * 420, 1980, 285));
    txtInfo[k] = new QLineEdit(fraTitleBlock);
    txtInfo[k]->setObjectName(QString("txtInfo(%1)").arg(k));
    txtInfo[k]->setGeometry(Rect(2100, 330 + k * 420, 1980, 345));
  }

  Label(this, "Select the scale to use for the drawing", Rect(120, 4560, 4200, 255));
  lvScale = new QTreeWidget(this);
  lvScale->setObjectName("lvScale");
  lvScale->setGeometry(Rect(120, 4830, 6720, 1680));
  lvScale->setRootIsDecorated(false);
  lvScale->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvScale->setHeaderLabels({"Scale To Use", "Print Width", "Print Height"});
  lvScale->setColumnWidth(0, Pixels(3120));
  lvScale->setColumnWidth(1, Pixels(1500));
  lvScale->header()->setStretchLastSection(true);

  Label(this, "Position the drawing on the paper using the mouse", Rect(kPaperLeft, 60, 6855, 255));
  picPaper = new plat::PictureBox(this, "picPaper");
  plat::PictureSurface& paper = picPaper->surface();
  paper.BackColor = plat::vbWindowBackground;
  paper.SetLeft(kPaperLeft);
  paper.SetTop(kPaperTop);
  paper.Resize(kPreviewWidth, kPreviewHeight);
  paper.Cls();
  picDraw = new QFrame(picPaper);
  picDraw->setObjectName("picDraw");
  picDraw->setAutoFillBackground(true);
  const uint32_t bgr = plat::ResolveColor(kDrawingColour);
  QPalette yellow = picDraw->palette();
  yellow.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
  picDraw->setPalette(yellow);
  // No size until the first preview gives it one.
  picDraw->setGeometry(0, 0, 0, 0);
  // A picture box takes the focus when it is pressed: the scale box's check and LostFocus run
  // before a drag of the outline, not after it (at the click on Print, where they would put the
  // drawing back at the caller's offsets).
  picDraw->setFocusPolicy(Qt::ClickFocus);
  picDraw->installEventFilter(this);

  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdPrint = new QPushButton("Print", this);
  cmdPrint->setObjectName("cmdPrint");
  cmdCancel->setGeometry(Rect(8760, 6060, 1215, 405));
  cmdPrint->setGeometry(Rect(10080, 6060, 1215, 405));
  for (QPushButton* button : {cmdCancel, cmdPrint}) {
    // No button takes Enter, so Enter reaches the event filter, which moves on to the next box.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  // Until a scale that fits has been found.
  cmdPrint->setEnabled(false);

  for (QLineEdit* box : {txtScale, txtInfo[0], txtInfo[1], txtInfo[2]}) box->installEventFilter(this);
  // textEdited fires only for the user's typing. The setText calls of the preview do not mark the
  // scale as edited.
  connect(txtScale, &QLineEdit::textEdited, this, [this] { scaleEdited_ = true; });
  connect(lvScale, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { lvScale_Click(lvScale->indexOfTopLevelItem(item)); });
  for (int k = 0; k < 2; ++k) {
    // clicked, unlike toggled, does not fire for setChecked. BuildScaleList can therefore show the
    // printer's orientation without changing it again.
    connect(optOrientation[k], &QRadioButton::clicked, this, [this, k] { optOrientation_Click(k); });
  }
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Runs the window modally until FinishShowing ends it.
void frmPlotterSetup::Show() { plat::ShowModal(*this); }

// ---- activation ------------------------------------------------------------------------------

void frmPlotterSetup::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window may be shown without ever being told it became active (no window manager).
  QTimer::singleShot(0, this, [this] {
    // Posted to run after the show, and skipped if the window was closed meanwhile.
    if (isVisible()) Form_Activate();
  });
}

void frmPlotterSetup::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A real activation may come after the posted call. The Activated guard keeps the setup to one
  // run per showing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmPlotterSetup::Form_Activate() {
  if (Activated) return;
  Activated = true;
  // The preview starts from its designed size each time; BuildScaleList then fits it to the
  // printer's proportions.
  PaperWidth = kPreviewWidth;
  PaperHeight = kPreviewHeight;
  txtInfo[0]->setText(QString::fromStdString(DrawnBy));
  txtInfo[1]->setText(QString::fromStdString(ProjectName));
  txtInfo[2]->clear();
  // Set while the list is rebuilt, so orientation clicks and drags are ignored during the rebuild.
  OutputBusy = true;
  IgnoreErrors([&] { BuildScaleList(); });
  OutputBusy = false;
}

// ---- the scale list and the preview ----------------------------------------------------------

void frmPlotterSetup::BuildScaleList() {
  plat::SetScreenMousePointer(plat::MousePointer::Hourglass);
  plat::PrinterSurface& printer = plat::Printer();
  const QString device = QString::fromStdString(printer.DeviceName());
  setWindowTitle("Printer Output Setup for " + device);
  lblPrn[0]->setText(device);
  lblPrn[1]->setText(QString::fromStdString(PaperSizeText(printer.PaperWidth(), printer.PaperHeight(), ActiveMetric)));
  optOrientation[printer.Orientation() == plat::vbPRORPortrait ? 0 : 1]->setChecked(true);

  // The ratio maps the printer's page, in its scale units, onto the preview's size.
  PreviewRatio = PreviewRatioFor(PaperWidth, PaperHeight, printer.ScaleWidth(), printer.ScaleHeight());
  plat::PictureSurface& paper = picPaper->surface();
  // The preview takes the printer page's proportions at that ratio.
  paper.Resize(printer.ScaleWidth() * PreviewRatio, printer.ScaleHeight() * PreviewRatio);

  // Cleared first, so a failure part-way leaves no scale to print with.
  PrintScaleFactor = 0;
  MinimumScale.clear();
  lvScale->clear();
  ScaleListInput in;
  in.PageWidth = paper.ScaleWidth();
  in.PageHeight = paper.ScaleHeight();
  in.PreviewRatio = PreviewRatio;
  in.Xoffset = Xoffset;
  in.Yoffset = Yoffset;
  in.DimHeight = DimHeight;
  in.AreaWidth = AreaWidth;
  in.AreaDepth = AreaDepth;
  const ScaleList list = BuildScales(in);
  for (const ScaleRow& row : list.Rows) {
    auto* item = new QTreeWidgetItem(lvScale, {QString::fromStdString(row.Caption), QString::fromStdString(row.PrintWidth),
                                               QString::fromStdString(row.PrintHeight)});
    // The factor travels with the row for lvScale_Click.
    item->setData(0, Qt::UserRole, row.ScaleFactor);
  }
  MinimumScale = list.MinimumScale;
  PrintScaleFactor = list.PrintScaleFactor;
  // The first row is marked; ScaleFactor itself comes from the list's PrintScaleFactor.
  if (lvScale->topLevelItemCount() > 0) lvScale->setCurrentItem(lvScale->topLevelItem(0));
  // Nothing can be printed, and no scale typed, while no scale fits the page.
  cmdPrint->setEnabled(PrintScaleFactor > 0);
  // A typed scale is checked against MinimumScale, so typing is allowed only when one exists.
  txtScale->setEnabled(!MinimumScale.empty());

  ScaleFactor = PrintScaleFactor;
  plat::SetScreenMousePointer(plat::MousePointer::Default);
  DrawPagePreview(list.DefaultCaption);
}

void frmPlotterSetup::DrawPagePreview(const std::string& caption) {
  plat::PictureSurface& paper = picPaper->surface();
  const float pageWidth = paper.ScaleWidth();
  const float pageHeight = paper.ScaleHeight();
  paper.Cls();

  float outlineWidth = 0;
  float outlineHeight = 0;
  if (Checked(ViewOption::TitleBlock)) {
    // The title block outline is 44 character widths by 10 character heights of the preview's
    // font, scaled by the ratio.
    outlineWidth = 44 * paper.TextWidth("X") * PreviewRatio;
    outlineHeight = 10 * paper.TextHeight("X") * PreviewRatio;
    // Drawn in the page's lower-right corner.
    DrawBox(paper, pageWidth - outlineWidth, pageHeight - outlineHeight, pageWidth, pageHeight, kTitleBlockFill,
            plat::vbBlack, false, 10, false);
  }
  // The logo is placed relative to the title block's size, which is 0 by 0 when no title block is
  // shown.
  DrawLogoOutline(outlineWidth, outlineHeight);

  // The area at the chosen scale plus room for dimensions, on the preview. Example: AreaWidth 100,
  // ScaleFactor 50, DimHeight 500 and ratio 0.1 give (5000 + 500) * 0.1 = 550.
  DrawWidth = static_cast<float>((AreaWidth * ScaleFactor + DimHeight) * PreviewRatio);
  DrawHeight = static_cast<float>((AreaDepth * ScaleFactor + DimHeight) * PreviewRatio);
  // The offsets are kept in printer units; the preview shows them times the ratio.
  DrawLeft = Xoffset * PreviewRatio;
  DrawTop = Yoffset * PreviewRatio;
  PlaceDrawing();

  lblPrn[2]->setText(QString::fromStdString(caption));
  if (ScaleFactor > 0) txtScale->setText(QString::fromStdString(ScaleNumberText(ScaleFactor)));
  // After setText, so the shown factor does not count as typed.
  scaleEdited_ = false;
}

void frmPlotterSetup::DrawLogoOutline(float outlineWidth, float outlineHeight) {
  if (!Checked(ViewOption::CompanyLogo)) return;
  const std::string file = plat::GetSetting("Settings", "Company Logo File", "");
  // Drawn only when a logo file is set and EXIST returns -1 for it.
  if (file.empty() || EXIST(file) != -1) return;
  plat::PictureSurface& paper = picPaper->surface();
  float logoWidth = 0;
  float logoHeight = 0;
  // An unreadable picture leaves the outline at the size measured so far.
  IgnoreErrors([&] {
    const plat::Picture logo = plat::Picture::Load(file);
    logoWidth = static_cast<float>(paper.ScaleX(logo.WidthHimetric(), plat::vbHimetric, plat::vbTwips) * PreviewRatio);
    logoHeight = static_cast<float>(paper.ScaleY(logo.HeightHimetric(), plat::vbHimetric, plat::vbTwips) * PreviewRatio);
  });
  const float pageWidth = paper.ScaleWidth();
  const float pageHeight = paper.ScaleHeight();
  float x = 0;
  float y = 0;
  // Position 2 puts the logo above the title block: centred on it when narrower, else against the
  // page's right edge. Example: page 5000, title block 2000 and logo 800 give x = 5000 - 1000 -
  // 400 = 3600. Any other position puts it at the bottom left, inset by one text height.
  if (LogoPosition == 2) {
    x = logoWidth < outlineWidth ? pageWidth - outlineWidth / 2 - logoWidth / 2 : pageWidth - logoWidth;
    y = pageHeight - logoHeight - outlineHeight;
  } else {
    x = paper.TextHeight("X");
    y = pageHeight - logoHeight;
  }
  DrawBox(paper, x, y, x + logoWidth, y + logoHeight, plat::vbWhite, plat::vbBlack, true, 1, false);
}

void frmPlotterSetup::PlaceDrawing() {
  // At least one pixel each way, so the outline stays visible and can be pressed.
  picDraw->setGeometry(Pixels(DrawLeft), Pixels(DrawTop), std::max(Pixels(DrawWidth), 1), std::max(Pixels(DrawHeight), 1));
}

// ---- choosing a scale ------------------------------------------------------------------------

void frmPlotterSetup::lvScale_Click(int row) {
  QTreeWidgetItem* item = lvScale->topLevelItem(row);
  // A click that did not hit a row gives index -1 and no item.
  if (!item) return;
  lvScale->setCurrentItem(item);
  ScaleFactor = item->data(0, Qt::UserRole).toDouble();
  DrawPagePreview(item->text(0).toStdString());
}

void frmPlotterSetup::txtScale_LostFocus() {
  // Taking the scale may show a message box and move the focus back to the box. Those would come
  // back here while the scale is still being checked.
  if (checkingScale_) return;
  RestoreBackground(txtScale);
  TakeCustomScale();
}

bool frmPlotterSetup::TakeCustomScale() {
  checkingScale_ = true;
  double n = 0;
  IgnoreErrors([&] { n = plat::Val(txtScale->text().toStdString()); });
  // A scale must be a number above 0; below the smallest scale offered it would not fit.
  const bool belowMinimum = !MinimumScale.empty() && plat::Val(MinimumScale) > n;
  // NaN fails the n > 0 test as well, so it is refused too.
  if (belowMinimum || !(n > 0) || !std::isfinite(n)) {
    if (!MinimumScale.empty()) {
      plat::MsgBox("The minimum scale for this page size is 1 : " + MinimumScale, plat::vbOKOnly);
      // The box falls back to the minimum scale, or else to the current factor.
      txtScale->setText(QString::fromStdString(MinimumScale));
    } else if (ScaleFactor > 0) {
      txtScale->setText(QString::fromStdString(ScaleNumberText(ScaleFactor)));
    }
    scaleEdited_ = false;
    // The focus goes back to the box so the user can correct the scale.
    txtScale->setFocus();
    checkingScale_ = false;
    return false;
  }
  IgnoreErrors([&] {
    // The typed number is rounded to single precision before it becomes a scale factor.
    ScaleFactor = CustomScaleFactor(plat::CSng(n));
    DrawPagePreview(GetScaleCaption(ScaleFactor));
  });
  checkingScale_ = false;
  return true;
}

// ---- orientation -----------------------------------------------------------------------------

void frmPlotterSetup::optOrientation_Click(int index) {
  // Ignored while the list is being built, when setChecked already reflects the printer.
  if (OutputBusy) return;
  // The printer's orientation is changed first; the rebuilt list then uses the turned page's size.
  IgnoreErrors([&] { plat::Printer().SetOrientation(index == 0 ? plat::vbPRORPortrait : plat::vbPRORLandscape); });
  OutputBusy = true;
  IgnoreErrors([&] { BuildScaleList(); });
  OutputBusy = false;
}

// ---- dragging the drawing --------------------------------------------------------------------

void frmPlotterSetup::picDraw_MouseDown(int button, float x, float y) {
  // Any button starts the drag state, but only the left one records the grab point; MouseMove acts
  // only on the left button.
  IsDragging = true;
  if (button == 1) {
    DragStartX = x;
    DragStartY = y;
  }
}

void frmPlotterSetup::picDraw_MouseUp() { IsDragging = false; }

void frmPlotterSetup::picDraw_MouseMove(int button, float x, float y) {
  if (!IsDragging || button != 1 || OutputBusy) return;
  OutputBusy = true;
  const plat::PictureSurface& paper = picPaper->surface();
  const float pageWidth = paper.ScaleWidth();
  const float pageHeight = paper.ScaleHeight();
  // The coordinates are relative to the outline, which moves with the drag, so the grab point
  // stays fixed. The difference is how far the pointer has moved away from it; a positive value
  // means a move left or up.
  const float dx = DragStartX - x;
  const float dy = DragStartY - y;
  if (dx > 0) {
    // Kept from passing the left edge.
    DrawLeft = DrawLeft - dx > 0 ? DrawLeft - dx : 0;
  } else if (dx < 0) {
    // Kept inside the right edge. Example: page 4000, width 1000, left 2900 and dx -200 give 2900
    // + 200 + 1000 = 4100 >= 4000, so left becomes 3000.
    DrawLeft = DrawLeft - dx + DrawWidth >= pageWidth ? pageWidth - DrawWidth : DrawLeft - dx;
  }
  // Zero takes this branch, which leaves the top unchanged when it is already at 0 or more.
  if (dy >= 0) {
    DrawTop = DrawTop - dy > 0 ? DrawTop - dy : 0;
  } else {
    DrawTop = DrawTop - dy + DrawHeight >= pageHeight ? pageHeight - DrawHeight : DrawTop - dy;
  }
  PlaceDrawing();
  OutputBusy = false;
}

// ---- text boxes ------------------------------------------------------------------------------

bool frmPlotterSetup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picDraw) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return false;
    // Buttons as a bit set: left 1, right 2, middle 4.
    auto buttonsOf = [](Qt::MouseButtons buttons) {
      return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
             (buttons & Qt::MiddleButton ? 4 : 0);
    };
    // Pixels within the outline, turned into twips.
    const float x = Twips(mouse->position().toPoint().x());
    const float y = Twips(mouse->position().toPoint().y());
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // A typed scale refused as the outline took the focus keeps it in its box: no drag.
        if (focusWidget() != picDraw) return true;
        picDraw_MouseDown(buttonsOf(mouse->button()), x, y);
        return true;
      // A move reports the buttons held down, since it has no button of its own.
      case QEvent::MouseMove: picDraw_MouseMove(buttonsOf(mouse->buttons()), x, y); return true;
      case QEvent::MouseButtonRelease: picDraw_MouseUp(); return true;
      default: return false;
    }
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // After the focus event the box would put the cursor where it was clicked.
      QTimer::singleShot(0, box, [box] { plat::SelectAllText(box); });
      break;
    case QEvent::FocusOut:
      if (box == txtScale) {
        // Only the focus moving on to another control of the window takes the typed scale: the
        // window closing (Esc, Cancel), a message box or another program leave the box as it is.
        if (plat::FocusMovesWithinWindow(*box, *static_cast<QFocusEvent*>(event))) txtScale_LostFocus();
      } else {
        RestoreBackground(box);
      }
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter moves on to the next box, as Tab does.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Returning true keeps the box from seeing the key.
        focusNextChild();
        return true;
      }
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Print and Cancel ------------------------------------------------------------------------

void frmPlotterSetup::cmdPrint_Click() {
  // A scale typed but not yet taken is checked first; a refused one keeps the window open.
  if (scaleEdited_ && !TakeCustomScale()) return;
  // No print without a factor above 0.
  if (!(ScaleFactor > 0)) return;
  // The drawn-by and project names go into the project, whose file stores them in its code page
  // and in fields of 30 and 50 characters.
  for (int k : {0, 1}) {
    const size_t width = k == 0 ? PackedRecord::UserNameWidth : PackedRecord::ProjectNameWidth;
    // An empty refusal means the name can be stored.
    const std::string refusal = StoredNameRefusal(txtInfo[k]->text().toStdString(), kProjectFileHolds, width);
    if (refusal.empty()) continue;
    plat::MsgBox(refusal, plat::vbExclamation, k == 0 ? "Drawn By" : "Project Name");
    txtInfo[k]->setFocus();
    return;
  }
  Cancelled = false;
  // The factor becomes the one to print with.
  PrintScaleFactor = ScaleFactor;
  DrawnBy = txtInfo[0]->text().toStdString();
  ProjectName = txtInfo[1]->text().toStdString();
  RevisionDescription = txtInfo[2]->text().toStdString();
  // The outline's place, taken back to printer units from the preview.
  Xoffset = DrawLeft / PreviewRatio;
  Yoffset = DrawTop / PreviewRatio;
  FinishShowing(false);
}

void frmPlotterSetup::cmdCancel_Click() { FinishShowing(true); }

void frmPlotterSetup::reject() { FinishShowing(true); }

void frmPlotterSetup::FinishShowing(bool cancelled) {
  // A page turned stays turned: the printer keeps the orientation chosen last, also after Cancel.
  if (cancelled) Cancelled = true;
  // Cleared, so the next showing runs Form_Activate again.
  Activated = false;
  IsDragging = false;
  // The window closes with the hourglass still showing.
  plat::SetScreenMousePointer(plat::MousePointer::Hourglass);
  done(cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void RegisterPlotterSetup() {
  SetPlotterSetupLoader([]() -> std::unique_ptr<PlotterSetupApi> {
    // Owned by the main window when there is one, else by none.
    QWidget* owner = MainWindow ? MainWindow->Window() : nullptr;
    return std::make_unique<frmPlotterSetup>(owner);
  });
}

}  // namespace bym
