// Fonts: the font list of the metrics folder, choosing a font, measuring text, and the metrics
// files written beside the program at build time.
#include <gtest/gtest.h>

#include <filesystem>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Dialogs;
using test::FixedFonts;
using test::ProgramFonts;

// The current font and size, as the measuring member hands them back.
std::pair<std::string, int> CurrentFont(PDF_Print& pdf) {
  // The text only has to be non-empty. The empty name and the zero size go in as placeholders and
  // come back holding the current font's name and size, which is all the helper returns.
  std::string text = "H";
  std::string font;
  int16_t size = 0;
  pdf.PDFGetStringWidth(text, font, size);
  // The size comes back as int16_t and is widened to int here, so the pair compares with the int
  // sizes used in the tests.
  return {font, size};
}

TEST(PdfFonts, FontNumbersAndStylesMakeTheBaseFontNames) {
  // Font numbers run 0 Helvetica, 1 Courier, 2 Times, 3 Symbol and 4 ZapfDingbats. Style 1 gives
  // the italic or oblique face and 2 the bold face, while both 12 and 21 give bold with italic, so
  // the order of those digits does not matter.
  struct Case {
    int font, size, style;
    const char* name;
    int expectedSize;
  } const cases[] = {
      {2, 12, 0, "Times-Roman", 12},           {2, 12, 1, "Times-Italic", 12},
      {2, 12, 21, "Times-BoldItalic", 12},     {2, 12, 2, "Times-Bold", 12},
      {0, 10, 12, "Helvetica-BoldOblique", 10}, {1, 9, 2, "Courier-Bold", 9},
      {0, 10, 1, "Helvetica-Oblique", 10},     {1, 9, 0, "Courier", 9},
      {3, 8, 0, "Symbol", 8},                  {4, 8, 0, "ZapfDingbats", 8},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no font or style set by an earlier case is still current.
    PDF_Print pdf(ProgramFonts());
    pdf.PDFSetFont(c.font, static_cast<int16_t>(c.size), c.style);
    const auto [name, size] = CurrentFont(pdf);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(size, c.expectedSize);
  }
}

TEST(PdfFonts, ASizeOfZeroKeepsTheSize) {
  PDF_Print pdf(ProgramFonts());
  pdf.PDFSetFont(2, 14);
  // Size 0 keeps the 14 set just before while the font switches to Helvetica, and the style left
  // out yields the plain face.
  pdf.PDFSetFont(0, 0);
  EXPECT_EQ(CurrentFont(pdf), std::make_pair(std::string("Helvetica"), 14));
}

TEST(PdfFonts, AnUnknownFontNumberGivesTimesWithTheSizeAsGiven) {
  PDF_Print pdf(ProgramFonts());
  // Setting bold oblique Helvetica first shows that the fallback replaces both the face and the
  // style, while the size 10 of the failing call is kept.
  pdf.PDFSetFont(0, 10, 12);
  // The expected box and its answer are registered before the call that raises it.
  Dialogs().ExpectMessageBox(plat::vbOK, "Font name set incorrectly : 7.\r\nFont set to Times New Roman.");
  pdf.PDFSetFont(7, 10, 2);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Font name - ZOR-PDF Print 1.0");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbCritical);
  // The bold style asked for with font 7 is dropped too, so the result is plain Times-Roman.
  EXPECT_EQ(CurrentFont(pdf), std::make_pair(std::string("Times-Roman"), 10));
}

TEST(PdfFonts, WidthsAndCuttingToAWidth) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFSetFont(0, 10);
  // Widths are thousandths of the size: H 722 plus e 556 at size 10 gives (722 + 556) × 10 / 1000
  // = 12.78.
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("He"), 12.78);
  // Doubling the size doubles the width, from 12.78 to 25.56.
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("He", "Helvetica", 20), 25.56);
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("Hi", "Times-Roman", 10), 10.0);

  // Each cut keeps the longest prefix whose width fits. At 10, H (7.22) fits but He (12.78) does
  // not. At exactly 12.78 both letters stay, so the limit is inclusive. At 7 even H is too wide,
  // and nothing remains with width 0. A limit of 0 cuts nothing.
  struct Cut {
    double maxWidth;
    const char* kept;
    double width;
  } const cuts[] = {{10, "H", 7.22}, {12.78, "He", 12.78}, {7, "", 0}, {0, "He", 12.78}};
  for (const Cut& c : cuts) {
    // The text is cut in place, so it is rebuilt for every case, and the empty font and zero size
    // measure with the current Helvetica 10.
    std::string text = "He", font;
    int16_t size = 0;
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(text, font, size, c.maxWidth), c.width) << c.maxWidth;
    EXPECT_EQ(text, c.kept) << c.maxWidth;
  }
}

TEST(PdfFonts, TheEmptyTextMeasuresZeroAndReadsNoFile) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFSetFont(0, 10, 2);  // Helvetica-Bold has no metrics in the fixed folder
  // The empty text returns 0 before any metrics file is looked up, so only the next call, with a
  // letter, reaches the missing file.
  EXPECT_EQ(pdf.PDFGetStringWidth(""), 0);
  try {
    pdf.PDFGetStringWidth("H");
    ADD_FAILURE() << "a font without metrics was measured";
  } catch (const plat::RuntimeError& e) {
    // The missing metrics surface as a runtime error carrying the file-not-found number, not as a
    // width of 0.
    EXPECT_EQ(e.number(), plat::errFileNotFound);
  }
}

TEST(PdfFonts, TextHeightIsTheSizeInUserUnits) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFSetFont(0, 10);
  pdf.PDFSetUnit(0);
  // Under unit 0 the height equals the point size.
  EXPECT_DOUBLE_EQ(pdf.PDFTextHeight(), 10);
  pdf.PDFSetUnit(1);
  // Under unit 1 the same size 10 is scaled by 72 / 25.4, about 28.35.
  EXPECT_DOUBLE_EQ(pdf.PDFTextHeight(), 10 * 72 / 25.4);
}

// A metrics file of its own in a folder of its own, measured as Helvetica.
double WidthWithMetrics(const std::string& metrics, const std::string& text) {
  const std::string folder = test::MakeTempFolder("afm");
  // Only Helvetica.afm is written. Font 0 below reads it because PDFPathConfiguration points the
  // object at this folder after it was built on the fixed fonts.
  test::WriteFile(folder + "/Helvetica.afm", metrics);
  PDF_Print pdf(FixedFonts());
  pdf.PDFPathConfiguration(folder);
  // Size 1000 makes the returned width the plain sum of the file's thousandths.
  pdf.PDFSetFont(0, 1000);
  return pdf.PDFGetStringWidth(text);
}

TEST(PdfFonts, TheMetricsReaderTakesTheEncodedPartOnly) {
  const std::string head = "StartFontMetrics 2.0\r\nStartCharMetrics 5\r\n";
  // With this table, A B measures 667 + 278 + 667 = 1612 and the code 31 byte adds 0. In the
  // second text the A line carries the end mark, so A and B add nothing and only the space's 278
  // is left. In the fourth, AB gives 667 + 600 = 1267, skipping the unusable lines.
  const std::string table = "C 32 ; WX 278 ; N space ;\r\nC 65 ; WX 667 ; N A ;\r\nC 66 ; WX 667 ; N B ;\r\n";
  // Codes below the first line's code measure 0; so do unencoded glyphs after the first "-1 ;".
  EXPECT_EQ(WidthWithMetrics(head + table + "C -1 ; WX 500 ; N fi ;\r\nEndCharMetrics\r\n", "A B\x1f"), 1612);
  // The first line holding "-1 ;" ends the table, wherever it stands.
  EXPECT_EQ(WidthWithMetrics(head + "C 32 ; WX 278 ; N space ;\r\nC 65 ; WX 667 ; N A ; B 0 0 10 -1 ;\r\n"
                                    "C 66 ; WX 667 ; N B ;\r\nEndCharMetrics\r\n",
                             "A B"),
            278);
  // Without an end marker nothing is kept.
  EXPECT_EQ(WidthWithMetrics(head + table, "A B"), 0);
  // Lines the reader cannot use are passed over.
  EXPECT_EQ(WidthWithMetrics(head + "C 65 ; WX 667 ; N A ;\r\nnonsense\r\nC 300 ; WX 9 ;\r\nC 66 ; WX 600 ; N B ;\r\n"
                                    "EndCharMetrics\r\n",
                             "AB"),
            1267);
}

TEST(PdfFonts, AFolderWithoutMetricsIsReportedAndTheObjectIsNotUsable) {
  const std::string root = test::MakeTempFolder("root");
  std::filesystem::create_directories(root + "/Images/PDF-FONTS");
  test::WriteFile(root + "/Images/PDF-FONTS/readme.txt", "no fonts here");
  Dialogs().ExpectMessageBox(plat::vbOK, "The Adobe font files (*.afm) were not found in the folder\r" + root +
                                             "/Images/PDF-FONTS\rExport to PDF file is aborted");
  // The font folder is looked for under root/Images/PDF-FONTS. It exists but holds no .afm file,
  // so construction reports this in a box and leaves the object not initialized instead of
  // throwing.
  PDF_Print pdf({root, false});
  EXPECT_FALSE(pdf.PDFInitialized());
  EXPECT_EQ(Dialogs().messageBoxes().back().title, plat::kAppTitle);
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbOKOnly);
}

TEST(PdfFonts, AMissingFontFolderFailsTheCreation) {
  try {
    // Here the folder itself is absent, and the constructor throws errPathNotFound rather than
    // showing a box.
    PDF_Print pdf({test::ScratchFolder() + "/nowhere", false});
    ADD_FAILURE() << "created without a font folder";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errPathNotFound);
  }
}

// The build writes the 14 standard metrics beside the program, in Windows-1252 codes.
TEST(PdfFonts, TheProgramFolderHoldsTheStandardFontsInWindowsCodes) {
  // Each of the 14 names must exist as a regular file, and the name is streamed into any failure
  // message.
  for (const char* name : {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Courier",
                           "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique", "Times-Roman", "Times-Bold",
                           "Times-Italic", "Times-BoldItalic", "Symbol", "ZapfDingbats"})
    EXPECT_TRUE(std::filesystem::is_regular_file(plat::JoinPath(plat::ProgramFolder(), std::string(name) + ".afm")))
        << name;

  PDF_Print pdf(ProgramFonts());
  // Widths of Helvetica in thousandths: H 722, e and é and € 556, ² 333, ' 191, ` 333.
  const std::pair<const char*, double> helvetica[] = {
      {"H", 722}, {"\xc3\xa9", 556}, {"\xe2\x82\xac", 556}, {"\xc2\xb2", 333}, {"'", 191}, {"`", 333}, {"\xc2\xa0", 278}};
  // Size 1000 again lets each width be read directly in thousandths. The UTF-8 input is measured
  // by the Windows-1252 code of each character.
  for (const auto& [text, width] : helvetica) EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(text, "Helvetica", 1000), width) << text;
  // é has a different width in Times-Roman, 444, than the 556 it has in Helvetica.
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("\xc3\xa9", "Times-Roman", 1000), 444);
  // Courier gives every character 600, so the narrow i, the wide W and é together make 1800.
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("iW\xc3\xa9", "Courier", 1000), 1800);
  EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth("a", "Symbol", 1000), 631);  // alpha, at the font's own code
}

}  // namespace
}  // namespace bym
