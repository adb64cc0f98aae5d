// Whole documents read back by independent readers: qpdf checks the structure, poppler's tools
// list the pages, fonts and images, extract the texts and render a page.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <regex>

#include "output/pdf/pdf_print.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// A 160 by 120 image in one colour, with a band of another colour across rows 50 to 69, saved as
// JPEG in a new temporary folder.
std::string MakeJpeg() {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(QColor(240, 200, 40));
  for (int x = 0; x < 160; ++x)
    for (int y = 50; y < 70; ++y) image.setPixelColor(x, y, QColor(30, 60, 160));
  const std::string path = test::MakeTempFolder("jpeg") + "/logo.jpg";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "JPG"));
  return path;
}

// Three pages: every shape and the text in every font and turn; cells with links and an image;
// a page turned to landscape. Bookmarks to each, and a watermark.
std::string WriteShowcase() {
  test::FixClock();
  const std::string path = test::NewPdfPath("showcase.pdf");
  const std::string jpeg = MakeJpeg();
  PDF_Print pdf;
  pdf.PDFFileName(path);
  pdf.PDFTitle("Racking export (test)");
  pdf.PDFAuthor("Baymora tests");
  // The file name, title and author are set before PDFBeginDoc, and the title set here is what
  // pdfinfo reads back below.
  pdf.PDFBeginDoc();
  pdf.PDFSetLayoutMode(3);
  pdf.PDFFormatPage(3);
  pdf.PDFSetUnit(0);
  // With orientation 1 the page is 810 wide and 1060 high, as pdfinfo reports for page 1.
  // Orientation 0 on the third page swaps the sides to 1060 by 810.
  pdf.PDFOrientation(1);
  pdf.PDFPageWidth(810);
  pdf.PDFPageHeight(1060);
  pdf.PDFWatermark("DRAFT");
  pdf.PDFUseOutlines(true);

  pdf.PDFSetBookmark("Shapes", 0, 20);
  pdf.PDFSetLineColor(0);
  pdf.PDFDrawLine(40, 40, 770, 40);
  pdf.PDFSetLineStyle(1);
  pdf.PDFDrawLineHor(40, 50, 730);
  pdf.PDFSetLineStyle(0);
  pdf.PDFDrawLineVer(40, 60, 100);
  // 255 in the Windows layout is pure red. With draw mode 2 the rectangle's inside is painted, as
  // the rendered pixel check at the end shows.
  pdf.PDFSetDrawColor(255);
  pdf.PDFSetDrawMode(2);
  pdf.PDFDrawRectangle(60, 60, 120, 80);
  // The same setter takes a hex text here and, below, three parts as a vector.
  pdf.PDFSetDrawColor(std::string_view("#30A050"));
  pdf.PDFDrawPolygon({220, 60, 340, 60, 360, 140, 200, 140});
  pdf.PDFSetDrawMode(1);
  pdf.PDFSetDrawColor(std::vector<double>{40, 80, 200});
  pdf.PDFDrawEllipse(400, 60, 120, 80);
  pdf.PDFSetDrawMode(0);
  // 8421504 is 128 in each of the three bytes, which gives a grey line.
  pdf.PDFSetLineColor(8421504);
  pdf.PDFDrawEllipse(560, 60, 80);

  // A level-1 item, placed under the Shapes item before it.
  pdf.PDFSetBookmark("Fonts", 1, 180);
  struct FontLine {
    int font, style;
    const char* text;
  } const fonts[] = {
      {0, 0, "Helvetica: Regal 2 400 mm \xc3\xa9\xc2\xb2\xe2\x82\xac"}, {0, 2, "Helvetica-Bold"}, {0, 1, "Helvetica-Oblique"},
      {0, 12, "Helvetica-BoldOblique"}, {1, 0, "Courier"}, {1, 2, "Courier-Bold"}, {1, 1, "Courier-Oblique"},
      {1, 12, "Courier-BoldOblique"}, {2, 0, "Times-Roman (x) \\ y"}, {2, 2, "Times-Bold"}, {2, 1, "Times-Italic"},
      {2, 12, "Times-BoldItalic"}, {3, 0, "abgd"}, {4, 0, "3456"},
  };
  double y = 200;
  for (const FontLine& line : fonts) {
    pdf.PDFSetTextColor(0);
    pdf.PDFSetFont(line.font, 14, line.style);
    pdf.PDFTextOut(line.text, 40, y);
    y += 22;
  }
  pdf.PDFSetFont(0, 12, 3);
  pdf.PDFTextOut("Underlined text", 40, y + 10);
  pdf.PDFSetFont(0, 12);
  // All four texts start at the same point, each turned by its own angle.
  for (const int angle : {30, 90, 180, 270}) {
    pdf.PDFSetRotation(angle);
    pdf.PDFTextOut("Turned " + std::to_string(angle), 600, 400);
  }
  // PDFEndPage closes the page before PDFNewPage opens the next one, and the same pair separates
  // each page.
  pdf.PDFEndPage();
  pdf.PDFNewPage();

  pdf.PDFSetBookmark("Cells", 0, 20);
  pdf.PDFSetFont(2, 11);
  pdf.PDFSetTextColor(0);
  pdf.PDFSetBorder(1);
  pdf.PDFCell("A framed cell whose text runs over several lines and wraps at its blanks.", 40, 40, 200, 16);
  pdf.PDFSetBorder(1);
  pdf.PDFSetFill(true);
  pdf.PDFSetDrawColor(std::string_view("#E0E0E0"));
  pdf.PDFSetAlignement(0);
  pdf.PDFCell("Centred and filled", 300, 40, 200, 20);
  pdf.PDFSetFill(false);
  pdf.PDFSetAlignement(1);
  pdf.PDFSetTextColor(0);
  // The extra argument makes the cell a link.
  pdf.PDFCell("Quorvel web site", 40, 160, 200, 16, "https://example.com/racking");
  pdf.PDFSetTextColor(0);
  pdf.PDFLink(40, 220, "Linked text");
  // Width 160 with height 0 keeps the image's own 160 by 120, and pdfimages below finds it on page
  // 2.
  pdf.PDFImage(jpeg, 300, 160, 160, 0, "https://example.com/logo");
  pdf.PDFEndPage();
  pdf.PDFNewPage();

  pdf.PDFOrientation(0);
  pdf.PDFSetBookmark("Landscape", 0, 20);
  pdf.PDFSetTextColor(0);
  pdf.PDFSetFont(0, 20);
  pdf.PDFTextOut("A landscape page", 40, 60);
  pdf.PDFEndPage();
  // PDFEndDoc finishes the file before its path is handed to the readers.
  pdf.PDFEndDoc();
  return path;
}

std::string WithoutBlanks(std::string text) {
  // Every whitespace character is dropped, whatever the reader put between words or lines.
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
  return text;
}

TEST(PdfReaders, AShowcaseDocumentReadsBackEverywhere) {
  const std::string path = WriteShowcase();

  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // Besides a zero exit code, qpdf must report that it found no syntax or stream errors.
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;

  const test::ToolRun info = test::RunTool({"pdfinfo", "-f", "1", "-l", "3", path});
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    1 size:  810 x 1060 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Page    3 size:  1060 x 810 pts"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Title:           Racking export (test)"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("PDF version:     1.3"), std::string::npos) << info.output;

  // Every standard font used is a Type 1 font the reader supplies: none is embedded.
  const test::ToolRun fonts = test::RunTool({"pdffonts", path});
  for (const char* name : {"Helvetica ", "Helvetica-Bold ", "Helvetica-Oblique ", "Helvetica-BoldOblique ", "Courier ",
                           "Courier-Bold ", "Courier-Oblique ", "Courier-BoldOblique ", "Times-Roman ", "Times-Bold ",
                           "Times-Italic ", "Times-BoldItalic ", "Symbol ", "ZapfDingbats "}) {
    // The row must start after a line break with the name and its trailing blank, so Helvetica
    // does not match Helvetica-Bold. It must then show Type 1, any encoding, and no in the
    // embedded column.
    const std::regex row("\\n" + std::string(name) + " *Type 1 +\\S+ +no ");
    EXPECT_TRUE(std::regex_search(fonts.output, row)) << name << "\n" << fonts.output;
  }

  const std::string text = test::RunTool({"pdftotext", "-raw", path, "-"}).output;
  for (const char* expected : {"Helvetica: Regal 2 400 mm \xc3\xa9\xc2\xb2\xe2\x82\xac", "Times-Roman (x) \\ y", "Courier-BoldOblique",
                               "Underlined text", "Quorvel web site", "Linked text", "A landscape page", "Centred and filled"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The cell's text wraps, so line breaks fall between words. Comparing without whitespace keeps
  // the check independent of where those breaks fall.
  EXPECT_NE(WithoutBlanks(text).find("Aframedcellwhosetextrunsoverseverallinesandwrapsatitsblanks."), std::string::npos)
      << text;
  EXPECT_NE(text.find("\xce\xb1\xce\xb2\xce\xb3\xce\xb4"), std::string::npos) << "Symbol's own codes: alpha to delta\n" << text;

  const test::ToolRun images = test::RunTool({"pdfimages", "-list", path});
  // The single image is on page 2 as image 0: 160 by 120, RGB, stored as JPEG.
  EXPECT_NE(images.output.find("   2     0 image     160   120  rgb     3   8  jpeg"), std::string::npos) << images.output;

  // A page drawn by a real renderer: the red rectangle and the text are where they belong.
  const std::string png = test::ScratchFolder() + "/page";
  // At 36 dpi one pixel covers two points. With -singlefile, pdftoppm writes a single file and
  // adds the .png extension itself.
  EXPECT_EQ(test::RunTool({"pdftoppm", "-r", "36", "-f", "1", "-l", "1", "-png", "-singlefile", path, png}).exitCode, 0);
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_EQ(page.width(), 405);  // 810 points at half a pixel per point
  ASSERT_EQ(page.height(), 530);
  // Pixel (60, 50) is point (120, 100) at two points per pixel.
  EXPECT_EQ(page.pixelColor(60, 50), QColor(255, 0, 0));  // inside the rectangle at (60..180, 60..140)
  // The top-left corner, at point (10, 10), lies outside every drawing and stays white.
  EXPECT_EQ(page.pixelColor(5, 5), QColor(255, 255, 255));
}

}  // namespace
}  // namespace bym
