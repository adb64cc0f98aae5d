/*
 * Builds the printer chooser's fixed layout in code, then on each Show refills the list from the
 * installed printers, with the PDF entry first when AllowPDF is set, preselects the default
 * printer and runs the window modally. The list and orientation handlers write PrinterDevice and
 * Orientation as the user acts. Print or a double click accepts; Cancel, Esc and the close box
 * clear PrinterDevice, which is how the caller sees a cancel. Loading keeps the handlers quiet
 * while the list is refilled.
 */
#include "output/frmprinterselect_common.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <functional>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/controls/optiongroup.h"
#include "platform/dialogs.h"
#include "platform/printers.h"
#include "platform/drawing/screen.h"
#include "platform/windowplacement.h"

namespace bym {
namespace {

using plat::Pixels;
// Passes each of the four layout values through Pixels, so every geometry below is written in the
// same units as the fixed window size.
QRect Rect(double left, double top, double width, double height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

}  // namespace

frmPrinterSelect_Common::frmPrinterSelect_Common(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrinterSelect_Common");
  setWindowTitle("Select The Printer");
  // A fixed tool window with a close box only (no minimise or maximise button), centred on its
  // owner.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(Pixels(6300), Pixels(2760));
  plat::OpenCentredOnOwner(*this);

  lst_PRN = new QListWidget(this);
  lst_PRN->setObjectName("lst_PRN");
  lst_PRN->setGeometry(Rect(120, 120, 4320, 2520));
  fra_ORI = new QGroupBox("ORIENTATION", this);
  fra_ORI->setObjectName("fra_ORI");
  fra_ORI->setGeometry(Rect(4560, 60, 1620, 1080));
  opt_ORI[0] = new QRadioButton("P&ortrait", fra_ORI);
  opt_ORI[1] = new QRadioButton("&Landscape", fra_ORI);
  opt_ORI[0]->setObjectName("opt_ORI(0)");
  opt_ORI[1]->setObjectName("opt_ORI(1)");
  opt_ORI[0]->setGeometry(Rect(105, 330, 1440, 300));
  opt_ORI[1]->setGeometry(Rect(105, 690, 1440, 300));
  opt_ORI[0]->setChecked(true);
  plat::MakeOptionGroup({opt_ORI[0], opt_ORI[1]});
  cmdPrint = new QPushButton("&Print", this);
  cmdPrint->setObjectName("cmdPrint");
  cmdPrint->setGeometry(Rect(4560, 1710, 1620, 405));
  cmdPrint->setDefault(true);
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Rect(4560, 2235, 1620, 405));
  cmdCancel->setAutoDefault(false);

  connect(lst_PRN, &QListWidget::currentRowChanged, this, [this] { lst_PRN_Click(); });
  connect(lst_PRN, &QListWidget::itemDoubleClicked, this, [this] { lst_PRN_DblClick(); });
  // k is captured by value, so each button reports its own index: 0 becomes portrait (1), 1
  // landscape (2).
  for (int k = 0; k < 2; ++k) connect(opt_ORI[k], &QRadioButton::clicked, this, [this, k] { opt_ORI_Click(k); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

frmPrinterSelect_Common::~frmPrinterSelect_Common() {
  // Releases the wheel hook that changeEvent installs on activation.
  ReleaseMouseWheel(this);
}

void frmPrinterSelect_Common::Show() {
  Form_Load();
  plat::ShowModal(*this);
}

std::string frmPrinterSelect_Common::GetDefaultPrinter() { return plat::DefaultPrinterName(); }

void frmPrinterSelect_Common::MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) {}

void frmPrinterSelect_Common::Form_Load() {
  // The close box stays: it cancels, as Esc does.
  IgnoreErrors([&] {
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  std::string preferred;
  // If the lookup fails, preferred stays empty, no entry matches, and selected stays 0: the first
  // entry, which is the PDF entry when it is offered.
  IgnoreErrors([&] { preferred = GetDefaultPrinter(); });
  // Clearing and filling the list fire currentRowChanged; with Loading set, lst_PRN_Click ignores
  // those signals.
  Loading = true;
  lst_PRN->clear();
  opt_ORI[0]->setChecked(true);
  int selected = 0;
  if (AllowPDF) lst_PRN->addItem(kCreatePdfFile);
  IgnoreErrors([&] {
    for (const plat::PrinterInfo& printer : plat::Printers()) {
      lst_PRN->addItem(QString::fromStdString(printer.DeviceName));
      // If two printers share a name, the later one is preselected.
      if (printer.DeviceName == preferred) {
        selected = lst_PRN->count() - 1;
        PrinterDevice = printer.DeviceName;
      }
    }
  });
  Loading = false;
  if (lst_PRN->count() > 0) {
    lst_PRN->setCurrentRow(selected);
    // Called directly because setCurrentRow emits no signal when the row is already current, and
    // PrinterDevice must still follow the selection.
    lst_PRN_Click();
  }
  // With nothing to choose only Cancel leads out.
  cmdPrint->setEnabled(lst_PRN->count() > 0);
  // Matches the portrait button checked above, so a reused chooser starts from portrait.
  Orientation = 1;
}

void frmPrinterSelect_Common::lst_PRN_Click() {
  if (Loading || !lst_PRN->currentItem()) return;
  PrinterDevice = lst_PRN->currentItem()->text().toStdString();
}

void frmPrinterSelect_Common::lst_PRN_DblClick() {
  if (Loading || !lst_PRN->currentItem()) return;
  Loading = true;
  PrinterDevice = lst_PRN->currentItem()->text().toStdString();
  // Reads the buttons directly rather than trusting Orientation, since the double click accepts at
  // once.
  Orientation = opt_ORI[0]->isChecked() ? 1 : 2;
  Loading = false;
  done(QDialog::Accepted);
}

void frmPrinterSelect_Common::opt_ORI_Click(int index) {
  if (Loading) return;
  Orientation = index == 0 ? 1 : 2;
}

void frmPrinterSelect_Common::cmdPrint_Click() {
  // Print may also arrive by Enter or from tests, so an empty list is checked here too.
  if (lst_PRN->count() == 0) return;
  done(QDialog::Accepted);
}

void frmPrinterSelect_Common::cmdCancel_Click() {
  PrinterDevice.clear();
  done(QDialog::Rejected);
}

// Esc and the close box come through here, so they clear PrinterDevice just as Cancel does.
void frmPrinterSelect_Common::reject() { cmdCancel_Click(); }

void frmPrinterSelect_Common::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  HookMouseWheelOnActivation(this, this, event);
}

}  // namespace bym
