#pragma once
// The printer chooser: a small modal window in which the user picks one of the installed
// printers, or "CREATE PDF FILE" when the caller offers it, and an orientation. It only
// chooses; the caller makes the printer current and prints.
//
//   frmPrinterSelect_Common chooser(owner);
//   chooser.AllowPDF = true;
//   chooser.Show();
//   if (chooser.PrinterDevice.empty()) return;  // cancelled
//   if (chooser.PrinterDevice == kCreatePdfFile) ... else ... chooser.Orientation ...
#include <QDialog>

#include <cstdint>
#include <string>

#include "core/ui/wheelhook.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bym {

// The entry that stands for writing a PDF file instead of printing.
inline constexpr const char* kCreatePdfFile = "CREATE PDF FILE";

class frmPrinterSelect_Common : public QDialog, public MouseWheelReceiver {
  Q_OBJECT
public:
  explicit frmPrinterSelect_Common(QWidget* parent = nullptr);
  ~frmPrinterSelect_Common() override;

  // In: offer "CREATE PDF FILE" as the first entry.
  bool AllowPDF = false;
  // Out: the chosen entry's text, "" after Cancel (also by the close box or Esc).
  std::string PrinterDevice;
  // Out: 1 portrait, 2 landscape.
  int16_t Orientation = 1;

  // Loads the list afresh and shows the window modally until Print, Cancel or a double click.
  void Show();

  // The device name of the system's default printer, "" when there is none.
  static std::string GetDefaultPrinter();
  // The wheel turns nothing here.
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;

  // The window's events, run by its controls (and by tests, which play the user).
  void Form_Load();
  void lst_PRN_Click();
  void lst_PRN_DblClick();
  void opt_ORI_Click(int index);
  void cmdPrint_Click();
  void cmdCancel_Click();

  QListWidget* lst_PRN = nullptr;
  QGroupBox* fra_ORI = nullptr;
  QRadioButton* opt_ORI[2] = {};
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdCancel = nullptr;

  // Set while the list is filled and during a double click: the click handlers do nothing.
  bool Loading = false;

  void reject() override;

protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace bym
