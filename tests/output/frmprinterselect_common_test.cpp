// The printer chooser shown modally and played through its buttons: the list with the PDF entry
// first when offered and the PDF file printer last, the default printer selected (by its exact
// name), and what Print, a double click, Cancel and the close box hand back.
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "output/frmprinterselect_common.h"
#include "tests/output/outputtesting.h"

namespace bym::test {
namespace {

class PrinterChooser : public PrintWindowTest {
protected:
  // Shows the chooser as its caller does, with `user` playing the user on the shown window.
  frmPrinterSelect_Common& Choose(bool allowPdf, const std::function<void(frmPrinterSelect_Common&)>& user) {
    chooser_ = std::make_unique<frmPrinterSelect_Common>();
    chooser_->AllowPDF = allowPdf;
    chooser_->Orientation = 2;  // overwritten by the load
    dialogs_.ExpectModal(
        [&](QWidget& window) {
          auto& w = static_cast<frmPrinterSelect_Common&>(window);
          entries_.clear();
          for (int k = 0; k < w.lst_PRN->count(); ++k) entries_.push_back(w.lst_PRN->item(k)->text().toStdString());
          selected_ = w.lst_PRN->currentItem() ? w.lst_PRN->currentItem()->text().toStdString() : "";
          user(w);
          return w.result();
        },
        "frmPrinterSelect_Common");
    chooser_->Show();
    return *chooser_;
  }
  std::unique_ptr<frmPrinterSelect_Common> chooser_;
  std::vector<std::string> entries_;
  std::string selected_;
};

TEST_F(PrinterChooser, ThePdfEntryFirstAndTheDefaultPrinterSelected) {
  auto& chooser = Choose(true, [](frmPrinterSelect_Common& w) { w.cmdPrint->click(); });
  EXPECT_EQ(entries_, (std::vector<std::string>{"CREATE PDF FILE", "Office Laser", "Plotter A0", "PDF File"}));
  EXPECT_EQ(selected_, "Office Laser");
  EXPECT_EQ(chooser.PrinterDevice, "Office Laser");
  EXPECT_EQ(chooser.Orientation, 1);
  EXPECT_EQ(chooser.windowTitle().toStdString(), "Select The Printer");
}

TEST_F(PrinterChooser, WithoutTheDefaultAmongThePrintersTheFirstEntryIsSelected) {
  struct Case {
    bool allowPdf;
    const char* defaultName;
    const char* expected;
  };
  const Case cases[] = {
      {true, "", "CREATE PDF FILE"},
      {true, "Gone Printer", "CREATE PDF FILE"},
      {false, "Gone Printer", "Office Laser"},
      {false, "office laser", "Office Laser"},  // a name differing in case is another name
      {false, "Plotter A0", "Plotter A0"},
  };
  for (const Case& c : cases) {
    printers_.defaultName = c.defaultName;
    auto& chooser = Choose(c.allowPdf, [](frmPrinterSelect_Common& w) { w.cmdPrint->click(); });
    EXPECT_EQ(chooser.PrinterDevice, c.expected) << c.defaultName;
    EXPECT_EQ(selected_, c.expected) << c.defaultName;
  }
}

TEST_F(PrinterChooser, LandscapeComesBackFromPrintAndFromADoubleClick) {
  auto& printed = Choose(false, [](frmPrinterSelect_Common& w) {
    w.opt_ORI[1]->click();
    w.lst_PRN->setCurrentRow(1);
    w.cmdPrint->click();
  });
  EXPECT_EQ(printed.PrinterDevice, "Plotter A0");
  EXPECT_EQ(printed.Orientation, 2);

  auto& doubled = Choose(false, [](frmPrinterSelect_Common& w) {
    w.opt_ORI[1]->click();
    w.lst_PRN->setCurrentRow(2);
    emit w.lst_PRN->itemDoubleClicked(w.lst_PRN->item(2));
  });
  EXPECT_EQ(doubled.PrinterDevice, "PDF File");
  EXPECT_EQ(doubled.Orientation, 2);
  EXPECT_EQ(doubled.result(), QDialog::Accepted);
}

TEST_F(PrinterChooser, CancelEscAndTheCloseBoxChooseNothing) {
  const std::vector<std::function<void(frmPrinterSelect_Common&)>> ways = {
      [](frmPrinterSelect_Common& w) { w.cmdCancel->click(); },
      [](frmPrinterSelect_Common& w) { w.reject(); },  // Esc
      [](frmPrinterSelect_Common& w) {
        w.show();
        w.close();
      },
  };
  for (const auto& way : ways) {
    auto& chooser = Choose(true, [&](frmPrinterSelect_Common& w) {
      w.lst_PRN->setCurrentRow(2);
      w.opt_ORI[1]->click();
      way(w);
    });
    EXPECT_EQ(chooser.PrinterDevice, "");
    EXPECT_EQ(chooser.Orientation, 2) << "the last option clicked";
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
  }
}

}  // namespace
}  // namespace bym::test
