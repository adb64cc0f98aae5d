// Lines, shapes and colours, as page content at 1 point per unit on a page 1060 points high.
#include <gtest/gtest.h>

#include <cmath>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Dialogs;
using test::Lines;

// One drawing step run on page 1 of a one-page document, with the exact content stream it must
// produce.
struct ContentCase {
  const char* name;
  std::function<void(PDF_Print&)> draw;
  std::string content;
};

TEST(PdfShapes, PageContentOfEachShape) {
  // An ellipse given its top-left point (100, 100) and width 40, and no height, comes out as a
  // circle. It is centred at page point (120, 940) with radius 20 and made of four Bézier curves.
  // Each curve's control points lie 11 points from its ends, for example 940 + 11 = 951.
  const std::string circle = Lines({"100.00 940.00 m", "100.00 951.00 109.00 960.00 120.00 960.00 c",
                                    "131.00 960.00 140.00 951.00 140.00 940.00 c",
                                    "140.00 929.00 131.00 920.00 120.00 920.00 c",
                                    "109.00 920.00 100.00 929.00 100.00 940.00 c"});
  // The page is 1060 points high and y runs downward in the writer's calls. So y 20 is written as
  // 1060 - 20 = 1040. A line with the default style writes an empty dash line, then its colour and
  // "0.57 w", the default width.
  const ContentCase cases[] = {
      {"line", [](PDF_Print& p) { p.PDFDrawLine(10, 20, 110, 20); },
       Lines({"%DEBUT_LN/%", "", "10.00 1040.00 m", "110.00 1040.00 l", "0 G", "0.57 w S", "%FIN_LN/%"})},
      {"dashed line",
       [](PDF_Print& p) {
         // Style 1 writes the dash array "[16 8 ] 0 d", and width 2 writes "2.00 w".
         p.PDFSetLineStyle(1);
         p.PDFSetLineWidth(2);
         p.PDFDrawLine(10, 20, 10, 120);
       },
       Lines({"%DEBUT_LN/%", "[16 8 ] 0 d", "10.00 1040.00 m", "10.00 940.00 l", "0 G", "2.00 w S", "%FIN_LN/%"})},
      {"horizontal and vertical lines",
       [](PDF_Print& p) {
         // The third argument of the horizontal and vertical lines is a length. From (10, 20), the
         // horizontal line ends at x 60 and the vertical one at page y 1060 - 70 = 990. Styles 2
         // and 3 give their own dash arrays.
         p.PDFSetLineStyle(2);
         p.PDFDrawLineHor(10, 20, 50);
         p.PDFSetLineStyle(3);
         p.PDFDrawLineVer(10, 20, 50);
       },
       Lines({"%DEBUT_LNH/%", "[8 7 2 7 ] 0 d", "10.00 1040.00 m", "60.00 1040.00 l", "0 G", "0.57 w S",
              "%FIN_LNH/%", "%DEBUT_LNV/%", "[8 4 2 4 2 4 ] 0 d", "10.00 1040.00 m", "10.00 990.00 l", "0 G",
              "0.57 w S", "%FIN_LNV/%"})},
      {"rectangle filled and outlined",
       [](PDF_Print& p) {
         // Draw colour 255 fills red, and mode 2 both fills and strokes ("B"). The height is
         // written as -50 because the page's y axis points up.
         p.PDFSetDrawColor(255);
         p.PDFSetDrawMode(2);
         p.PDFDrawRectangle(10, 20, 100, 50);
       },
       Lines({"%DEBUT_RECT/%", "1.000 0.000 0.000 rg", "0 G", "", "0.57 w", "10.00 1040.00 100.00 -50.00 re B",
              "%FIN_RECT/%"})},
      {"rectangle outlined", [](PDF_Print& p) { p.PDFDrawRectangle(10, 20, 100, 50); },
       Lines({"%DEBUT_RECT/%", "0 G", "", "0.57 w", "10.00 1040.00 100.00 -50.00 re s", "%FIN_RECT/%"})},
      {"rectangle filled",
       [](PDF_Print& p) {
         // Mode 1 only fills ("f") and writes just the fill colour. With no mode set, the
         // rectangle is only stroked ("s") and writes just the line colour.
         p.PDFSetDrawMode(1);
         p.PDFDrawRectangle(10, 20, 100, 50);
       },
       Lines({"%DEBUT_RECT/%", "0 g", "", "0.57 w", "10.00 1040.00 100.00 -50.00 re f", "%FIN_RECT/%"})},
      {"polygon of four points",
       [](PDF_Print& p) {
         // The list holds x, y pairs. The colours come before the marker, and the path is closed
         // by repeating the first point.
         p.PDFSetDrawMode(2);
         p.PDFDrawPolygon({10, 10, 110, 10, 110, 100, 10, 100});
       },
       Lines({"0 g", "0 G", "%DEBUT_POLY/%", "", "10.00 1050.00 m", "110.00 1050.00 l", "110.00 960.00 l",
              "10.00 960.00 l", "10.00 1050.00 l", "0.57 w B", "%FIN_POLY/%"})},
      {"filled polygon",
       [](PDF_Print& p) {
         // Three points filled in mode 1 end with "h f" and write only the fill colour.
         p.PDFSetDrawMode(1);
         p.PDFDrawPolygon({10, 10, 110, 10, 110, 100});
       },
       Lines({"0 g", "%DEBUT_POLY/%", "", "10.00 1050.00 m", "110.00 1050.00 l", "110.00 960.00 l",
              "10.00 1050.00 l", "0.57 w h f", "%FIN_POLY/%"})},
      {"circle", [](PDF_Print& p) { p.PDFDrawEllipse(100, 100, 40); }, "0 G\r\n\r\n" + circle + "0.57 w s\r\n"},
  };
  // PageContent takes object 2 of the written file, which is page 1's content stream.
  for (const ContentCase& c : cases) EXPECT_EQ(test::PageContent(test::OnePage(c.draw), 1), c.content) << c.name;
}

// A line moves X to its end x but leaves Y at its start y. A rectangle leaves X at its left edge
// and Y at its bottom (20 + 50 = 70).
TEST(PdfShapes, ShapesMoveTheCurrentPointAndLeaveTheTextWhite) {
  test::OnePage([](PDF_Print& p) {
    p.PDFDrawLine(10, 200, 110, 20);
    EXPECT_EQ(p.PDFGetX(), 110);
    EXPECT_EQ(p.PDFGetY(), 200);
    p.PDFDrawRectangle(10, 20, 100, 50);
    EXPECT_EQ(p.PDFGetX(), 10);
    EXPECT_EQ(p.PDFGetY(), 70);
    // Drawing a rectangle sets the text colour to white. An ellipse does the same even after the
    // text colour is set back to black.
    EXPECT_EQ(p.PDFGetTextColor(), "1.000 1.000 1.000 rg");
    p.PDFSetTextColor(0);
    p.PDFDrawEllipse(100, 100, 40, 20);
    EXPECT_EQ(p.PDFGetY(), 110);
    EXPECT_EQ(p.PDFGetTextColor(), "1.000 1.000 1.000 rg");
    // Line colour 255 is red. A horizontal line then copies it into the draw colour, and X ends at
    // 10 + 50 = 60.
    p.PDFSetLineColor(255);
    p.PDFDrawLineHor(10, 20, 50);  // the fill colour follows the line colour
    EXPECT_EQ(p.PDFGetDrawColor(), "1.000 0.000 0.000 rg");
    EXPECT_EQ(p.PDFGetX(), 60);
  });
}

// A number is read with red in its lowest byte, so 255 is pure red. Each channel is written as the
// value divided by 255 with three decimals, for example 128 / 255 = 0.502 for "#FF8000" and 192 /
// 255 = 0.753 for the list (255, 192, 203).
TEST(PdfShapes, ColoursFromNumbersTextsAndLists) {
  PDF_Print pdf(test::FixedFonts());
  pdf.PDFSetTextColor(255);
  EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.000 0.000 rg");
  // A negative text colour keeps the one before. A negative line colour raises an error instead.
  pdf.PDFSetTextColor(-5);  // ignored
  EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.000 0.000 rg");
  pdf.PDFSetTextColor(std::string_view("#FF8000"));
  EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.502 0.000 rg");
  pdf.PDFSetTextColor(std::vector<double>{255, 192, 203});
  EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.753 0.796 rg");
  pdf.PDFSetLineColor(255);
  EXPECT_EQ(pdf.PDFGetLineColor(), "1.000 0.000 0.000 RG");
  pdf.PDFSetDrawColor(255.7f);  // a single-precision colour is rounded down
  EXPECT_EQ(pdf.PDFGetDrawColor(), "1.000 0.000 0.000 rg");
  pdf.PDFSetDrawColor(std::string_view("#0000ff"));
  EXPECT_EQ(pdf.PDFGetDrawColor(), "0.000 0.000 1.000 rg");
}

// A colour text that does not start with "#" shows a critical box, whose prompt embeds the text
// after its leading blank. Each setter has its own wording and spacing. The colour becomes black
// in the three-decimal form.
TEST(PdfShapes, ColourTextsWithoutAHashAreReportedAndGiveBlack) {
  PDF_Print pdf(test::FixedFonts());
  struct Case {
    void (PDF_Print::*set)(std::string_view);
    std::string (PDF_Print::*get)() const;
    const char* prompt;
    const char* title;
    const char* black;
  } const cases[] = {
      {&PDF_Print::PDFSetTextColor, &PDF_Print::PDFGetTextColor, "Invalid HTMl color set FF8000.\r\nSet color to  black.",
       "Text Color ZOR-PDF Print 1.0", "0.000 0.000 0.000 rg"},
      {&PDF_Print::PDFSetLineColor, &PDF_Print::PDFGetLineColor,
       "Invalid line color set  FF8000.\r\nSetting line color to black.", "Line Color - ZOR-PDF Print 1.0",
       "0.000 0.000 0.000 RG"},
      {&PDF_Print::PDFSetDrawColor, &PDF_Print::PDFGetDrawColor, "Invalid Draw Color set  FF8000.\r\nUsing black.",
       "Draw Color - ZOR-PDF Print 1.0", "0.000 0.000 0.000 rg"},
  };
  for (const Case& c : cases) {
    Dialogs().ExpectMessageBox(plat::vbOK, c.prompt);
    (pdf.*c.set)(" FF8000");
    EXPECT_EQ(Dialogs().messageBoxes().back().title, c.title);
    EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbCritical);
    EXPECT_EQ((pdf.*c.get)(), c.black);
  }
}

// The line colour is red before each case, so any partial change would show in the check after the
// error.
TEST(PdfShapes, ColoursThatCannotBeMadeAreErrorsAndChangeNothing) {
  PDF_Print pdf(test::FixedFonts());
  pdf.PDFSetLineColor(255);
  struct Case {
    const char* name;
    std::function<void()> set;
    int error;
  } const cases[] = {
      {"negative line colour", [&] { pdf.PDFSetLineColor(-1); }, plat::errOverflow},
      {"too large", [&] { pdf.PDFSetLineColor(16777216); }, plat::errOverflow},
      {"not hexadecimal", [&] { pdf.PDFSetLineColor(std::string_view("#GG0000")); }, plat::errTypeMismatch},
      {"short list", [&] { pdf.PDFSetLineColor(std::vector<double>{1, 2}); }, plat::errSubscriptOutOfRange},
      {"not a number", [&] { pdf.PDFSetLineColor(std::nan("")); }, plat::errOverflow},
  };
  // Each setter must throw plat::RuntimeError with the listed number. Reaching ADD_FAILURE means
  // nothing was thrown.
  for (const Case& c : cases) {
    try {
      c.set();
      ADD_FAILURE() << c.name;
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
    EXPECT_EQ(pdf.PDFGetLineColor(), "1.000 0.000 0.000 RG") << c.name;
  }
}

// A rejected style 4 writes the explicit solid dash array "[] 0 d". A line that never had a style
// set writes an empty dash line instead.
TEST(PdfShapes, AnUnknownLineStyleIsReportedAndSolid) {
  const std::string content = test::PageContent(test::OnePage([](PDF_Print& p) {
                                                  Dialogs().ExpectMessageBox(plat::vbOK,
                                                                             "Line style set incorrectly : 4.\r\nLine style set to solid.");
                                                  p.PDFSetLineStyle(4);
                                                  EXPECT_EQ(Dialogs().messageBoxes().back().title,
                                                            "Line Style - ZOR-PDF Print 1.0");
                                                  p.PDFDrawLine(10, 20, 110, 20);
                                                }),
                                                1);
  EXPECT_NE(content.find("%DEBUT_LN/%\r\n[] 0 d\r\n"), std::string::npos);
}

// An odd count of coordinates, a NaN end point and an infinite width all throw. The page's content
// stream stays empty, so no marker or part of any shape is written.
TEST(PdfShapes, AFailedShapeLeavesNothingOnThePage) {
  const std::string content = test::PageContent(test::OnePage([](PDF_Print& p) {
                                                  try {
                                                    p.PDFDrawPolygon({10, 10, 110, 10, 110});
                                                    ADD_FAILURE() << "odd polygon drawn";
                                                  } catch (const plat::RuntimeError& e) {
                                                    EXPECT_EQ(e.number(), plat::errSubscriptOutOfRange);
                                                  }
                                                  EXPECT_THROW(p.PDFDrawLine(10, 20, std::nan(""), 20), plat::RuntimeError);
                                                  EXPECT_THROW(p.PDFDrawRectangle(10, 20, INFINITY, 20), plat::RuntimeError);
                                                }),
                                                1);
  EXPECT_EQ(content, "");
}

// The path argument receives the file name, so qpdf can check the written file.
TEST(PdfShapes, ShapesWithLinksGetAnnotations) {
  std::string path;
  const std::string pdf = test::OnePage(
      [](PDF_Print& p) {
        p.PDFDrawRectangle(10, 20, 100, 50, "https://example.com/a(1)");
        p.PDFDrawEllipse(200, 200, 40, 0, "https://example.com/b");
      },
      test::FixedFonts(), &path);
  // Parentheses in a link are escaped with backslashes inside the annotation's URI string.
  EXPECT_NE(pdf.find("/URI (https://example.com/a\\(1\\))>>>>"), std::string::npos);
  EXPECT_NE(pdf.find("/URI (https://example.com/b)>>>>"), std::string::npos);
  // Exit code 0 from qpdf --check means the file, annotations included, passed its structural
  // check. The tool's output is printed if it fails.
  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
}  // namespace bym
