// Viewer options in the catalog, bookmarks and the watermark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Count;
using test::Dialogs;
using test::Lines;

// The catalog of a one-page document with the two fixed fonts: object 9 (with bookmarks, the
// last object).
std::string Catalog(const std::string& pdf) {
  // The trailer's /Root entry gives the catalog's object number. stoi reads the digits after the 6
  // characters of "/Root " and stops at the following space.
  const size_t root = pdf.find("/Root ");
  return test::ObjectText(pdf, std::stoi(pdf.substr(root + 6)));
}

// Default viewer settings open the page at /Fit with a single-page layout. Layout 3 leaves the
// layout entry out, and layouts 1 and 2 give one and two columns. Zoom 1 fits the width, zoom 2
// shows actual size, and any other number is a percentage, 75 giving 0.75. The outline pane wins
// over thumbnails when both are asked for.
TEST(PdfOutline, CatalogOptions) {
  struct Case {
    const char* name;
    std::function<void(PDF_Print&)> set;
    std::string options;
  } const cases[] = {
      {"nothing set", [](PDF_Print&) {}, Lines({"/OpenAction [8 0 R /Fit]", "/PageLayout /SinglePage"})},
      {"no layout entry", [](PDF_Print& p) { p.PDFSetLayoutMode(3); }, Lines({"/OpenAction [8 0 R /Fit]"})},
      {"one column, fit width",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(1);
         p.PDFSetZoomMode(1);
       },
       Lines({"/OpenAction [8 0 R /FitH null]", "/PageLayout /OneColumn"})},
      {"two columns, actual size",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(2);
         p.PDFSetZoomMode(2);
       },
       Lines({"/OpenAction [8 0 R /XYZ null null 1]", "/PageLayout /TwoColumnLeft"})},
      {"zoom 75",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(3);
         p.PDFSetZoomMode(75);
       },
       Lines({"/OpenAction [8 0 R /XYZ null null 0.75]"})},
      {"thumbnails",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(3);
         p.PDFUseThumbs(true);
       },
       Lines({"/OpenAction [8 0 R /Fit]", "/PageMode /UseThumbs"})},
      {"bookmark pane without bookmarks",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(3);
         p.PDFUseOutlines(true);
         p.PDFUseThumbs(true);
       },
       Lines({"/OpenAction [8 0 R /Fit]", "/PageMode /UseOutlines"})},
      {"viewer preferences 61",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(3);
         p.PDFSetViewerPreferences(61);
       },
       Lines({"/OpenAction [8 0 R /Fit]", "/ViewerPreferences<<", "/HideToolbar true", "/DisplayDocTitle true", ">>"})},
      {"every viewer preference",
       [](PDF_Print& p) {
         p.PDFSetLayoutMode(3);
         p.PDFSetViewerPreferences(654321);
       },
       Lines({"/OpenAction [8 0 R /Fit]", "/ViewerPreferences<<", "/HideMenubar true", "/HideToolbar true",
              "/HideWindowUI true", "/DisplayDocTitle true", "/CenterWindow true", "/FitWindow true", ">>"})},
  };
  // A new one-page document for each case, whose page is object 8 and whose page tree is object 6.
  for (const Case& c : cases) {
    const std::string catalog = Catalog(test::OnePage(c.set));
    // The whole catalog is compared, so any extra or reordered entry fails the case.
    EXPECT_EQ(catalog, "9 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 6 0 R\r\n" + c.options + ">>\r\nendobj") << c.name;
  }
}

TEST(PdfOutline, AnUnknownLayoutIsReportedAndSinglePage) {
  PDF_Print pdf(test::FixedFonts());
  Dialogs().ExpectMessageBox(plat::vbOK, "Layout incorrect : 5.\r\nLayout will be set to simple single page.");
  // Layout 5 is unknown, so a box reports it and the layout falls back to 0.
  pdf.PDFSetLayoutMode(5);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Layout Mode - ZOR-PDF Print 1.0");
  EXPECT_EQ(pdf.PDFGetLayoutMode(), 0);
  // A zoom of 150 is stored as given and not checked against a list.
  pdf.PDFSetZoomMode(150);
  EXPECT_EQ(pdf.PDFGetZoomMode(), 150);
}

TEST(PdfOutline, BookmarksAtLevelsZeroOneZero) {
  std::string path;
  const std::string pdf = test::OnePage(
      [](PDF_Print& p) {
        p.PDFUseOutlines(true);
        // Positions are measured down from the top of the 1060-point page: y 100 becomes 1060 -
        // 100 = 960, y 200 gives 860 and the text's 310 gives 750.
        p.PDFSetBookmark("Plan", 0, 100);
        // Level 1 puts this item under Plan, which then lists it as both first and last child. The
        // parenthesis in the title is escaped.
        p.PDFSetBookmark("Rows (1", 1, 200);
        p.PDFTextOut("x", 100, 300);
        p.PDFSetBookmark("Totals");  // at the current position, 310
      },
      test::FixedFonts(), &path);
  // Objects: 8 the page, 9 to 11 the items, 12 the root, 13 the catalog.
  EXPECT_EQ(test::ObjectText(pdf, 9), Lines({"9 0 obj", "<</Title (Plan)", "/Parent 12 0 R", "/Next 11 0 R",
                                             "/First 10 0 R", "/Last 10 0 R", "/Dest [8 0 R /XYZ 0 960.00 null]",
                                             "/Count 0>>"}) + "endobj");
  EXPECT_EQ(test::ObjectText(pdf, 10), Lines({"10 0 obj", "<</Title (Rows \\(1)", "/Parent 9 0 R",
                                              "/Dest [8 0 R /XYZ 0 860.00 null]", "/Count 0>>"}) + "endobj");
  EXPECT_EQ(test::ObjectText(pdf, 11), Lines({"11 0 obj", "<</Title (Totals)", "/Parent 12 0 R", "/Prev 9 0 R",
                                              "/Dest [8 0 R /XYZ 0 750.00 null]", "/Count 0>>"}) + "endobj");
  // The outline root points only at the top-level items, Plan and Totals, which link to each other
  // by Next and Prev.
  EXPECT_EQ(test::ObjectText(pdf, 12), Lines({"12 0 obj", "<</Type /Outlines /First 9 0 R", "/Last 11 0 R>>"}) + "endobj");
  // With the pane asked for, the catalog names both the outline root and the outline page mode.
  EXPECT_NE(Catalog(pdf).find(Lines({"/Outlines 12 0 R", "/PageMode /UseOutlines"})), std::string::npos);
  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST(PdfOutline, TwoTopBookmarksAndASingleOne) {
  const std::string two = test::OnePage([](PDF_Print& p) {
    // Even without PDFUseOutlines, two top-level items still link to each other under a root, here
    // object 11.
    p.PDFSetBookmark("A", 0, 10);
    p.PDFSetBookmark("B", 0, 20);
  });
  EXPECT_NE(test::ObjectText(two, 9).find("/Parent 11 0 R\r\n/Next 10 0 R\r\n/Dest"), std::string::npos);
  EXPECT_NE(test::ObjectText(two, 10).find("/Parent 11 0 R\r\n/Prev 9 0 R\r\n/Dest"), std::string::npos);
  // Bookmarks are named by the catalog even without the pane.
  EXPECT_NE(Catalog(two).find("/Outlines 11 0 R\r\n"), std::string::npos);

  // With a single item, the root's first and last child are the same object 9.
  const std::string one = test::OnePage([](PDF_Print& p) { p.PDFSetBookmark("A", 0, 10); });
  EXPECT_EQ(test::ObjectText(one, 10), Lines({"10 0 obj", "<</Type /Outlines /First 9 0 R", "/Last 9 0 R>>"}) + "endobj");
}

TEST(PdfOutline, TheWatermarkIsOnEveryPageOnce) {
  std::string path;
  const std::string pdf = test::OnePage(
      [](PDF_Print& p) {
        // The watermark is set once, on the first page, and still appears on the two pages opened
        // after it.
        p.PDFWatermark("DRAFT");
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFEndPage();
        p.PDFNewPage();
      },
      test::ProgramFonts(), &path);
  for (int page = 1; page <= 3; ++page) {
    const std::string content = test::PageContent(pdf, page);
    EXPECT_EQ(Count(content, "(DRAFT) Tj"), 1) << page;
    // The same colour is set before the watermark text on each page. 0.70711 is cos 45°, so the
    // text is turned by 45 degrees.
    EXPECT_NE(content.find("q 1.000 0.753 0.796 rg \r\n"), std::string::npos) << page;
    EXPECT_NE(content.find("0.70711 0.70711 -0.70711 0.70711 "), std::string::npos) << page;
  }
  // Helvetica-Bold at 50 points: the sixth of the 14 fonts in name order.
  EXPECT_NE(test::PageContent(pdf, 1).find("/F6 50.00 Tf"), std::string::npos);
  // The reader takes turned text letter by letter.
  std::string text = test::RunTool({"pdftotext", "-raw", path, "-"}).output;
  // Whitespace is stripped so the letters of each turned word join back up, giving one DRAFT per
  // page.
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
  EXPECT_EQ(text, "DRAFTDRAFTDRAFT");
}

}  // namespace
}  // namespace bym
