#pragma once
// Qt's print dialog as the program shows it: the PDF file printer under the name the rest of the
// program, its help pages and the print output set-up give it ("PDF File"), not Qt's own
// "Print to File (PDF)".
#include <QPrintDialog>

namespace plat {

class PrintDialog : public QPrintDialog {
public:
  using QPrintDialog::QPrintDialog;

protected:
  // Qt fills the printer list when the dialog is shown.
  void showEvent(QShowEvent* event) override;
};

}  // namespace plat
