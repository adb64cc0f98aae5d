// Cells and links at 1 point per unit on a page 1060 points high, with the fixed Helvetica at
// 10 points (H 7.22, i 2.22, blank 2.78 points wide) and the cell margin of 3.
#include <gtest/gtest.h>

#include <regex>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Count;
using test::Dialogs;
using test::Lines;

// Draws on one page with font 0, Helvetica in the fixed set, at size 10, and returns only that
// page's content stream; callers that need the annotations or the page objects pass `file` to get
// the whole document as well.
std::string CellContent(const std::function<void(PDF_Print&)>& draw, std::string* file = nullptr) {
  const std::string pdf = test::OnePage([&](PDF_Print& p) {
    p.PDFSetFont(0, 10);
    draw(p);
  });
  if (file) *file = pdf;
  return test::PageContent(pdf, 1);
}

// The cell is at x 10, y 20, 100 wide and 12 high, so its top lies at 1060 - 20 = 1040 and its
// bottom at 1028; the frame starts 3 left of x, at 7, and the text 3 right of it, at 13.
TEST(PdfCells, AOneLineCellWithItsFrame) {
  const std::string content = CellContent([](PDF_Print& p) {
    p.PDFSetBorder(1);
    p.PDFCell("Hi", 10, 20, 100, 12);
  });
  EXPECT_EQ(content, Lines({"%DEBUT_CELL/%", "0 G", "0 g", "0.57 w",
                            "7.00 1040.00 m 7.00 1028.00 l S\r7.00 1040.00 m 107.00 1040.00 l S \r"
                            "107.00 1040.00 m 107.00 1028.00 l S \r7.00 1028.00 m 107.00 1028.00 l S ",
                            "q 0 g ", "BT", "/F1 10 Tf", "13.00 1031.00 Td", "(Hi) Tj", "ET", "Q", "%FIN_CELL/%"}));
}

TEST(PdfCells, AFilledFramedCellWritesItsRectangleAndItsSides) {
  const std::string content = CellContent([](PDF_Print& p) {
    p.PDFSetBorder(1);
    p.PDFSetFill(true);
    p.PDFCell("Hi", 10, 20, 100, 12);
  });
  // The width line comes first, then the filled rectangle, then the sides drawn one by one.
  EXPECT_NE(content.find("0.57 w\r\n7.00 1040.00 100.00 -12.00 re f\r7.00 1040.00 m 7.00 1028.00 l S\r"),
            std::string::npos)
      << content;
}

// Each digit 2 to 5 in the border number adds one side, so 45 gives two and 2345 gives four; 6
// adds none. Without a fill no rectangle is ever written.
TEST(PdfCells, BordersFromTheirNumbers) {
  struct Case {
    int border;
    int widthLines;
    int sides;
    bool frameRectangle;
  } const cases[] = {
      {0, 0, 0, false}, {2, 1, 1, false},  {3, 1, 1, false}, {4, 1, 1, false},
      {5, 1, 1, false}, {45, 1, 2, false}, {2345, 1, 4, false},
      {6, 1, 0, false},  // no side at all: the width line alone
  };
  for (const Case& c : cases) {
    const std::string content = CellContent([&](PDF_Print& p) {
      p.PDFSetBorder(c.border);
      p.PDFCell("Hi", 10, 20, 100, 12);
    });
    EXPECT_EQ(Count(content, "0.57 w\r\n"), c.widthLines) << c.border;
    EXPECT_EQ(Count(content, " l S"), c.sides) << c.border;
    EXPECT_EQ(content.find(" re ") != std::string::npos, c.frameRectangle) << c.border;
  }
}

TEST(PdfCells, ATextWithoutBlanksIsCutCharacterByCharacter) {
  // 24 thousandths-of-size per line: three H to a line.
  const std::string content = CellContent([](PDF_Print& p) { p.PDFCell("HHHHHHHHHH", 10, 20, 30, 12); });
  // At 7.22 points an H, three fit in the width of 30 and a fourth does not, so ten H become lines
  // of 3, 3, 3 and 1.
  EXPECT_EQ(Count(content, "(HHH) Tj"), 3);
  EXPECT_EQ(Count(content, "(H) Tj"), 1);
  EXPECT_EQ(Count(content, "16.00 1031.00 Td"), 1);  // every line but the last at x
  // Lines step down by the cell height of 12: 1031, 1019, 1007 and 995.
  EXPECT_EQ(Count(content, "16.00 1019.00 Td"), 1);
  EXPECT_EQ(Count(content, "13.00 995.00 Td"), 1);  // the last at x - cell margin
}

TEST(PdfCells, ATextBreaksAfterTheLastBlankThatFits) {
  // "Hi Hi" measures 21.66 points and "Hi Hi Hi" 33.88, wider than 30, so the break falls at the
  // second blank.
  const std::string content = CellContent([](PDF_Print& p) { p.PDFCell("Hi Hi Hi", 10, 20, 30, 12); });
  EXPECT_NE(content.find("(Hi Hi) Tj"), std::string::npos) << content;
  EXPECT_NE(content.find("13.00 1019.00 Td\r\n(Hi) Tj"), std::string::npos) << content;
  EXPECT_EQ(Count(content, "BT"), 2);
}

TEST(PdfCells, LineBreaksInTheTextEndTheLine) {
  // A CR LF pair and a lone LF each end a line, and the trailing CR LF opens no empty fourth line,
  // so there are 3 text blocks.
  const std::string content = CellContent([](PDF_Print& p) { p.PDFCell("Hi\r\nHe\nH\r\n", 10, 20, 100, 12); });
  EXPECT_NE(content.find("(Hi) Tj"), std::string::npos);
  EXPECT_NE(content.find("13.00 1019.00 Td\r\n(He) Tj"), std::string::npos) << content;
  EXPECT_NE(content.find("13.00 1007.00 Td\r\n(H) Tj"), std::string::npos) << content;
  EXPECT_EQ(Count(content, "BT"), 3);
}

TEST(PdfCells, AFramedCellOfSeveralLines) {
  const std::string content = CellContent([](PDF_Print& p) {
    p.PDFSetBorder(1);
    p.PDFCell("HHHHHHHHHH", 10, 20, 30, 12);
  });
  // Four lines, each with both sides; the top on the first, the bottom on the last.
  EXPECT_EQ(Count(content, "0.57 w\r\n"), 4);
  // Four lines with two sides each make 8, plus the top on the first line and the bottom on the
  // last, for 10.
  EXPECT_EQ(Count(content, " l S"), 10);
  EXPECT_NE(content.find("10.00 1040.00 m 40.00 1040.00 l S "), std::string::npos) << content;
  // The bottom sits 4 x 12 below the top, at 992, and is moved 3 left like the text of the last
  // line.
  EXPECT_NE(content.find("7.00 992.00 m 37.00 992.00 l S "), std::string::npos) << content;
}

TEST(PdfCells, FullJustificationSpreadsTheWords) {
  const std::string content = CellContent([](PDF_Print& p) {
    p.PDFSetAlignement(3);
    p.PDFCell("Hi Hi Hi", 10, 20, 200, 12);
  });
  // (200 - 3 x 3 - 33.88) / 2 gaps
  EXPECT_NE(content.find("\r\n78.560 Tw\r\n"), std::string::npos) << content;
  // Word spacing is set back to 0 before the cell closes, so later text is not spread.
  EXPECT_NE(content.find("\r\n0 Tw\r\n%FIN_CELL/%\r\n"), std::string::npos) << content;
}

TEST(PdfCells, AlignmentsAndTheirNames) {
  PDF_Print pdf(test::FixedFonts());
  // Full justification (3) reports itself as "Left".
  const std::pair<int, const char*> names[] = {{0, "Center"}, {1, "Left"}, {2, "Right"}, {3, "Left"}};
  for (const auto& [value, name] : names) {
    pdf.PDFSetAlignement(value);
    EXPECT_EQ(pdf.PDFGetAlignement(), name);
  }
  // Setting 2 first shows that "Left" after the invalid 9 comes from the fallback and is not left
  // over from the loop.
  pdf.PDFSetAlignement(2);
  Dialogs().ExpectMessageBox(plat::vbOK, "Invalid alignment set. : 9.\r\nUsing left alignment.");
  pdf.PDFSetAlignement(9);
  EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Alignment - ZOR-PDF Print 1.0");

  const std::string right = CellContent([](PDF_Print& p) {
    p.PDFSetAlignement(2);
    p.PDFCell("Hi", 10, 20, 100, 12);
  });
  EXPECT_NE(right.find("95.00 1031.00 Td"), std::string::npos) << right;  // 7 + 100 - 3 - 9
  const std::string centre = CellContent([](PDF_Print& p) {
    p.PDFSetAlignement(0);
    p.PDFCell("Hi", 10, 20, 100, 12);
  });
  EXPECT_NE(centre.find("53.00 1031.00 Td"), std::string::npos) << centre;  // 7 + (100 - 9) / 2 rounded
}

TEST(PdfCells, ALinkOpensItsOwnTextWhenGivenNoTarget) {
  std::string file;
  const std::string content = CellContent([](PDF_Print& p) { p.PDFLink(10, 20, "Hi"); }, &file);
  EXPECT_NE(content.find("%DEBUT_LINK/%\r\nq 0 g \r\n"), std::string::npos) << content;
  // The underline is a filled rectangle as wide as the text, 9.44 points; the link rectangle runs
  // from x 10 to 19 and from 1040 down by the font size of 10 to 1030.
  EXPECT_NE(content.find("(Hi) Tj\r\nET\r\n11.00 1038.11 9.44 -0.02 re f\r\nQ"), std::string::npos) << content;
  EXPECT_NE(file.find("/Annots [<</Type /Annot /Subtype /Link /Rect [10 1040 19 1030] /Border [0 0 0] "
                      "/A <</S /URI /URI (Hi)>>>>\r\n]\r\n/Contents"),
            std::string::npos);
}

TEST(PdfCells, ATargetReadAsZeroStandsForTheText) {
  std::string file;
  // A target of "0" is taken as no target, while a URL that merely ends in 0 is kept as given.
  CellContent([](PDF_Print& p) { p.PDFLink(10, 20, "Hi", "0"); }, &file);
  EXPECT_NE(file.find("/URI (Hi)>>"), std::string::npos);
  CellContent([](PDF_Print& p) { p.PDFLink(10, 20, "Hi", "https://example.com/0"); }, &file);
  EXPECT_NE(file.find("/URI (https://example.com/0)>>"), std::string::npos);
}

TEST(PdfCells, ACellWithALinkIsUnderlinedAndAnnotated) {
  std::string file, path;
  file = test::OnePage(
      [](PDF_Print& p) {
        p.PDFSetFont(0, 10);
        p.PDFCell("Hi Hi Hi", 10, 20, 30, 12, "https://example.com");
        // Ending the page and starting a new one puts the plain link on page 2, whose object is
        // 11.
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFLink(10, 20, "Hi");
      },
      test::FixedFonts(), &path);
  const std::string page = test::ObjectText(file, 10);  // the first page's object
  EXPECT_EQ(Count(page, "/URI (https://example.com)"), 4) << page;  // two lines, each as text and as cell
  EXPECT_EQ(Count(test::ObjectText(file, 11), "/Subtype /Link"), 1);
  EXPECT_GE(Count(test::PageContent(file, 1), "re f"), 2);
  // qpdf checks the whole file, including the annotations on both pages.
  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
}  // namespace bym
