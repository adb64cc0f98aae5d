// The writer's defaults and settings members, with the messages of rejected values.
#include <gtest/gtest.h>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Dialogs;
using test::FixedFonts;

// A writer made with only the fonts, and no setter called, reads as follows: margins of 1 in
// centimetres, a cell margin of 3, an A4 page in points (595.28 x 841.89), black as "0 g" for text
// and fills and "0 G" (the stroke form) for lines, X and Y both 1, no zoom or layout mode, and
// left alignment.
TEST(PdfSettings, ANewObjectHasTheDefaults) {
  PDF_Print pdf(FixedFonts());
  EXPECT_TRUE(pdf.PDFInitialized());
  EXPECT_EQ(pdf.PDFGetUnit(), "cm");
  EXPECT_EQ(pdf.PDFGetLeftMargin(), 1);
  EXPECT_EQ(pdf.PDFGetTopMargin(), 1);
  EXPECT_EQ(pdf.PDFGetRightMargin(), 1);
  EXPECT_EQ(pdf.PDFGetBottomMargin(), 1);
  EXPECT_EQ(pdf.PDFGetCellMargin(), 3);
  EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
  EXPECT_EQ(pdf.PDFGetPageHeight(), 841.89);
  EXPECT_EQ(pdf.PDFGetTextColor(), "0 g");
  EXPECT_EQ(pdf.PDFGetDrawColor(), "0 g");
  EXPECT_EQ(pdf.PDFGetLineColor(), "0 G");
  EXPECT_EQ(pdf.PDFGetX(), 1);
  EXPECT_EQ(pdf.PDFGetY(), 1);
  EXPECT_FALSE(pdf.PDFGetZoomMode().has_value());
  EXPECT_FALSE(pdf.PDFGetLayoutMode().has_value());
  EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
}

// Unit code 0 reads back as points and 1 as millimetres. The expected message box is queued before
// the call that shows it. The unknown code 7 appears in the prompt, and the unit falls back to
// centimetres.
TEST(PdfSettings, UnitsAndTheUnitMessage) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFSetUnit(0);
  EXPECT_EQ(pdf.PDFGetUnit(), "pt");
  pdf.PDFSetUnit(1);
  EXPECT_EQ(pdf.PDFGetUnit(), "mm");
  Dialogs().ExpectMessageBox(plat::vbOK, "Incorrect Unit of Measure : 7.\r\nUsing centimeter ");
  pdf.PDFSetUnit(7);
  EXPECT_EQ(pdf.PDFGetUnit(), "cm");
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Error in measurement unit - ZOR-PDF Print 1.0");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbCritical);
}

// Each case starts from a new writer, so no earlier format or orientation carries over. The sizes
// read back are whole points, so A4 with orientation 1 gives 595 x 842 rather than the default
// 595.28 x 841.89.
TEST(PdfSettings, PageFormatsAndOrientation) {
  struct Case {
    int format;
    int orientation;
    double width, height;
  } const cases[] = {
      {3, 0, 792, 612},  // Letter turned
      {0, 1, 595, 842},  // A4 in whole points
      {1, 1, 842, 1191}, {2, 0, 595, 421}, {4, 0, 1008, 612},
  };
  for (const Case& c : cases) {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFormatPage(c.format);
    pdf.PDFOrientation(c.orientation);
    EXPECT_EQ(pdf.PDFGetPageWidth(), c.width) << c.format;
    EXPECT_EQ(pdf.PDFGetPageHeight(), c.height) << c.format;
  }
  // Orientation 0 swaps width and height at each call. Called twice, it turns 792 x 612 from the
  // first call back into 612 x 792.
  PDF_Print pdf(FixedFonts());
  pdf.PDFFormatPage(3);
  pdf.PDFOrientation(0);
  pdf.PDFOrientation(0);  // turned whatever its shape: back to portrait
  EXPECT_EQ(pdf.PDFGetPageWidth(), 612);
  EXPECT_EQ(pdf.PDFGetPageHeight(), 792);
  // A two-number list sets width then height exactly as given, with no rounding.
  pdf.PDFFormatPage(std::vector<double>{100.5, 200.25});
  EXPECT_EQ(pdf.PDFGetPageWidth(), 100.5);
  EXPECT_EQ(pdf.PDFGetPageHeight(), 200.25);
}

// Format 3 is set first, so the A4 size that follows can only come from the fallback.
TEST(PdfSettings, RejectedPageSettingsShowTheirMessagesAndTakeTheDefault) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFFormatPage(3);
  // The unknown code 5 is named in the prompt, and the page takes the unrounded A4 size.
  Dialogs().ExpectMessageBox(plat::vbOK, "Format page set incorrectly : 5.\r\nFormat page set to A4.");
  pdf.PDFFormatPage(5);
  EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
  EXPECT_EQ(pdf.PDFGetPageHeight(), 841.89);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Format Page - ZOR-PDF Print 1.0");

  pdf.PDFFormatPage(3);
  // A format given as text is rejected with its own prompt, which lacks the numeric prompt's final
  // full stop, so the string must match exactly.
  Dialogs().ExpectMessageBox(plat::vbOK, "Format page set incorrectly : Letter.\r\nFormat page set to A4");
  pdf.PDFFormatPage(std::string_view("Letter"));
  EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);

  // Orientation 2 is refused and portrait is kept, but the A4 size still comes back rounded to 595
  // x 842, as after any orientation call.
  Dialogs().ExpectMessageBox(plat::vbOK, "Orientation set incorrectly: 2.\r\nOrientation set to portrait.");
  pdf.PDFOrientation(2);
  EXPECT_EQ(pdf.PDFGetPageWidth(), 595);
  EXPECT_EQ(pdf.PDFGetPageHeight(), 842);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Error in orientation - ZOR-PDF Print 1.0");

  // Draw mode 3 is refused with a box whose title names the rectangle object.
  Dialogs().ExpectMessageBox(plat::vbOK, "Draw Mode set incorrectly : 3.\r\nDraw mode set to normal");
  pdf.PDFSetDrawMode(3);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Object Rectangle - ZOR-PDF Print 1.0");
}

// Passing -1 for the right and bottom margins copies the left and top ones. Setting a margin
// rounds halves to the even number: 2.5 gives 2, 3.5 gives 4, and a cell margin of 0.5 gives 0.
TEST(PdfSettings, MarginsRoundHalvesToEven) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFSetMargins(2, 3, -1, -1);
  EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
  EXPECT_EQ(pdf.PDFGetTopMargin(), 3);
  EXPECT_EQ(pdf.PDFGetRightMargin(), 2);
  EXPECT_EQ(pdf.PDFGetBottomMargin(), 3);
  pdf.PDFSetMargins(2, 3, 4, 5);
  EXPECT_EQ(pdf.PDFGetRightMargin(), 4);
  EXPECT_EQ(pdf.PDFGetBottomMargin(), 5);
  pdf.PDFSetLeftMargin(2.5);
  EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
  pdf.PDFSetLeftMargin(3.5);
  EXPECT_EQ(pdf.PDFGetLeftMargin(), 4);
  pdf.PDFSetCellMargin(0.5);
  EXPECT_EQ(pdf.PDFGetCellMargin(), 0);
}

}  // namespace
}  // namespace bym
