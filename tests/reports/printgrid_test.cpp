// Grid printing: its rules, the PDF target's pages (page breaks and page limits worked out by
// hand from the layout), the questions and their cancelling, a chosen printer that is put back
// afterwards, the PDF file printer, and failures.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/modulestate.h"
#include "output/frmprinterselect_common.h"
#include "platform/commondialog.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"
#include "reports/frmmessages_common.h"
#include "reports/printgrid.h"
#include "tests/reports/gridtesting.h"

namespace bym::test {
namespace {

TEST(GridPrintingRules, PageLimitsFileNamesAndFontSizes) {
  struct Limit {
    const char* answer;
    int16_t limit;
  };
  for (const Limit& c : {Limit{"0", 0}, Limit{"-3", 0}, Limit{"40000", 0}, Limit{"abc", 0}, Limit{"2.5", 2},
                         Limit{"3.5", 4}, Limit{"7 pages", 7}, Limit{"32000", 32000}})
    EXPECT_EQ(PageLimitFromAnswer(c.answer), c.limit) << c.answer;

  EXPECT_EQ(GridReportFileBase("Stats: 12/3 A\\B"), "Stats__12_3_A_B");
  EXPECT_EQ(GridReportFileBase(""), "Report");
  const std::string folder = MakeTempFolder("names");
  EXPECT_EQ(FreeGridReportPath(folder, "Report"), folder + "/Report.pdf");
  WriteFile(folder + "/Report.pdf", "x");
  WriteFile(folder + "/Report_2.pdf", "x");
  EXPECT_EQ(FreeGridReportPath(folder, "Report"), folder + "/Report_3.pdf");

  struct Size {
    int16_t points, pdf;
  };
  for (const Size& c : {Size{10, 12}, Size{8, 10}, Size{12, 14}, Size{5, 6}}) EXPECT_EQ(PdfFontSize(c.points), c.pdf);

  EXPECT_EQ(PrintGridErrorText(76, "Path not found", 5),
            "The Printer returned error 76\r\nPath not found\r\nProgress = 5\r\nIf the problem persists, contact "
            "technical support");
}

// "Page" and the page number, however many blanks a reader shows between them.
bool ShowsPage(const std::string& text, size_t page) {
  return std::regex_search(text, std::regex("Page +" + std::to_string(page) + "\\b"));
}

// A field of pdfinfo's output, without the blanks that align it.
std::string InfoField(const std::string& info, const std::string& name) {
  const size_t at = info.find(name + ":");
  if (at == std::string::npos) return "(none)";
  const size_t start = info.find_first_not_of(' ', at + name.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

class PrintGridTest : public GridTest {
protected:
  // The chooser answered with `device` and `orientation` (1 portrait, 2 landscape), or
  // cancelled for an empty device.
  void ExpectChooser(const std::string& device, int orientation = 1) {
    dialogs_.ExpectModal(
        [device, orientation](QWidget& window) {
          auto& chooser = static_cast<frmPrinterSelect_Common&>(window);
          if (device.empty()) {
            chooser.cmdCancel->click();
            return chooser.result();
          }
          const auto found = chooser.lst_PRN->findItems(QString::fromStdString(device), Qt::MatchExactly);
          EXPECT_EQ(found.size(), 1) << device;
          if (!found.empty()) chooser.lst_PRN->setCurrentItem(found.front());
          chooser.lst_PRN_Click();
          chooser.opt_ORI[orientation - 1]->click();
          chooser.cmdPrint->click();
          return chooser.result();
        },
        "frmPrinterSelect_Common");
  }
  std::string Written(const std::string& name) { return MakeTempFolder(name) + "/grid.pdf"; }
};

// Letter pages in points, a 12 point header and 10 point rows (8 and 10 points times 1.2): the
// header ends at y = 4 x 16.8 = 67.2 and rows follow 14 apart while y + 14 stays above the
// bottom, 1060 - 10 - 1 = 1049 upright (70 rows a page) and 810 - 11 = 799 turned (52 rows).
TEST_F(PrintGridTest, PageBreaksAndPageLimitsOfThePdf) {
  struct Case {
    int rows;
    int16_t orientation, limit;
    int pages;
  };
  const Case cases[] = {
      {0, 1, 0, 1},  {70, 1, 0, 1}, {71, 1, 0, 2}, {140, 1, 0, 2}, {141, 1, 0, 3},
      {52, 2, 0, 1}, {53, 2, 0, 2}, {141, 1, 1, 1}, {141, 1, 2, 2}, {141, 1, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, orientation " + std::to_string(c.orientation) + ", limit " +
                 std::to_string(c.limit));
    plat::FlexGrid& g = Grid(c.rows);
    const std::string path = Written("breaks");
    PrintGridToPdfFile(g, path, c.orientation, 10, 8, "Statistics", "", c.limit);
    EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
    const std::vector<std::string> pages = PdfPages(path);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    int lastRow = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_NE(pages[p].find("Statistics"), std::string::npos);
      EXPECT_TRUE(ShowsPage(pages[p], p + 1)) << pages[p];
      EXPECT_TRUE(std::regex_search(pages[p], std::regex("Printed on Friday, Mar 15, 2024 +at 02:30 PM"))) << pages[p];
      EXPECT_NE(pages[p].find("NAME"), std::string::npos);
      // Each page continues where the one before stopped.
      const int perPage = c.orientation == 1 ? 70 : 52;
      const int first = lastRow + 1;
      lastRow = std::min(c.rows, lastRow + perPage);
      if (first <= lastRow) {
        EXPECT_NE(pages[p].find("Item " + std::to_string(first) + " "), std::string::npos);
        EXPECT_NE(pages[p].find("Item " + std::to_string(lastRow) + " "), std::string::npos);
      }
    }
    if (c.limit == 0) { EXPECT_EQ(lastRow, c.rows); }
  }
  const std::string turned = Written("turned");
  PrintGridToPdfFile(Grid(3), turned, 2, 10, 8, "Statistics", "");
  EXPECT_NE(Tool({"pdfinfo", turned}).second.find("1060 x 810 pts"), std::string::npos);
}

// A report's PDF, new or over an old one, touches none of the user's own files beside it, whatever
// their names: copies kept by hand of the shapes the program gives its own temporary files and
// copies.
TEST_F(PrintGridTest, APdfLeavesTheUsersOwnFilesBesideItAsTheyAre) {
  const std::string path = Written("beside");
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const std::vector<std::string> users = {"grid.pdf.5.bak", ".grid.pdf.5.tmp", "grid.pdf.~bym0123456789ab.bak",
                                          ".grid.pdf.~bym0123456789ab.tmp"};
  for (const std::string& user : users) WriteFile(folder + "/" + user, "the user's own " + user);
  PrintGridToPdfFile(Grid(3), path, 1, 10, 8, "Statistics", "");
  PrintGridToPdfFile(Grid(4), path, 1, 10, 8, "Statistics", "");
  EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
  for (const std::string& user : users) EXPECT_EQ(ReadFile(folder + "/" + user), "the user's own " + user);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, users.size() + 1);
}

// Hidden rows leave no gap, empty cells write nothing, data is trimmed, titles are not, a text
// too wide for its column is cut, and a column of width 0 is left out.
TEST_F(PrintGridTest, CellsOfThePdf) {
  plat::FlexGrid& g = Grid(4);
  g.SetTextMatrix(1, 0, "   padded   ");
  g.SetTextMatrix(2, 0, std::string(80, 'W') + "END");
  g.SetRowHeight(3, 0);
  g.SetTextMatrix(4, 1, "");
  g.SetCols(4);
  g.SetColWidth(3, 0);
  g.SetTextMatrix(0, 3, "HIDDEN");
  g.SetTextMatrix(1, 3, "nowhere");
  const std::string path = Written("cells");
  PrintGridToPdfFile(g, path, 1, 10, 8, "Cells", "");
  const std::string text = Tool({"pdftotext", "-raw", path, "-"}).second;
  EXPECT_NE(text.find("padded 1"), std::string::npos) << text;
  EXPECT_EQ(text.find("END"), std::string::npos);
  EXPECT_NE(text.find("WWWW"), std::string::npos);
  EXPECT_EQ(text.find("Item 3"), std::string::npos);
  EXPECT_EQ(text.find("HIDDEN"), std::string::npos);
  EXPECT_EQ(text.find("nowhere"), std::string::npos);
  EXPECT_NE(text.find("Item 4 40"), std::string::npos) << text;
  // After the print the current cell is the last cell written.
  EXPECT_EQ(g.Row(), 4);
  EXPECT_EQ(g.Col(), 2);
}

// Under French number and German date conventions: the digit groups are set off by a narrow
// no-break blank, which the PDF's fonts lack, and the page header's names have letters beyond
// ASCII. The reader sees a blank and the names.
TEST_F(PrintGridTest, DigitGroupsAndDateNamesOfOtherLanguagesInThePdf) {
  plat::SetNumberSeparators(",", "\u202F");
  plat::SetDateLanguageOverride("de_DE");
  plat::FlexGrid& g = Grid(2);
  const std::string total = plat::Format(1968.0, "#,###,###");
  ASSERT_EQ(total, "1\u202F" "968");
  g.SetTextMatrix(1, 0, "Total load positions");
  g.SetTextMatrix(1, 2, total);
  g.SetTextMatrix(2, 0, "Area\u00A0A");
  const std::string path = Written("french");
  PrintGridToPdfFile(g, path, 1, 10, 8, "Statistics", "");
  plat::SetNumberSeparators("", "");
  plat::SetDateLanguageOverride("");
  EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
  const std::string text = Tool({"pdftotext", "-raw", path, "-"}).second;
  EXPECT_NE(text.find("Total load positions 1 1 968"), std::string::npos) << text;
  EXPECT_NE(text.find("Area A 2 20"), std::string::npos) << text;
  EXPECT_NE(text.find("Printed on Freitag, M\u00E4rz 15, 2024"), std::string::npos) << text;
  EXPECT_EQ(text.find('?'), std::string::npos) << text;
}

TEST_F(PrintGridTest, ThroughTheChooserIntoAPdfFileThatTheViewerShows) {
  plat::FlexGrid& g = Grid(150);
  const std::string folder = MakeTempFolder("reports");
  plat::SaveSetting("Settings", "Reports File Path", folder);
  WriteFile(folder + "/Stats__A_B.pdf", "old");
  dialogs_.ExpectInputBox("2", "Enter the number of pages to print (0=All)");
  ExpectChooser(kCreatePdfFile, 2);
  dialogs_.ExpectFileDialog(folder + "/chosen.pdf", "Save");
  PrintGrid(g, 1, 10, 8, "Stats: A/B", false, std::string(" \0 \0 ", 5), false);
  EXPECT_EQ(dialogs_.pending(), 0U);
  ASSERT_EQ(dialogs_.fileDialogs().size(), 1U);
  const plat::FileDialogRequest& save = dialogs_.fileDialogs()[0];
  EXPECT_EQ(save.fileName, folder + "/Stats__A_B_2.pdf");
  EXPECT_EQ(save.initDir, folder);
  EXPECT_EQ(save.flags, 0x200C02);
  EXPECT_EQ(save.filter, "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*");

  const std::string path = folder + "/chosen.pdf";
  EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
  const std::string info = Tool({"pdfinfo", path}).second;
  EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
  EXPECT_EQ(InfoField(info, "Page size"), "1060 x 810 pts");
  EXPECT_EQ(InfoField(info, "Title"), "Stats: A/B");
  EXPECT_EQ(InfoField(info, "Author"), "Quorvel Systems Inc.");
  EXPECT_EQ(InfoField(info, "Producer").rfind("ZOR-YLT Version ", 0), 0U);
  // Blanks and NUL characters give an empty creator.
  EXPECT_TRUE(InfoField(info, "Creator") == "(none)" || InfoField(info, "Creator").empty()) << info;
  ASSERT_EQ(processes.calls().size(), 1U);
  EXPECT_EQ(processes.calls()[0].arguments.back(), path);
  EXPECT_EQ(ReadFile(folder + "/Stats__A_B.pdf"), "old");
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
}

TEST_F(PrintGridTest, ASelectionPrintsItsRowsWithoutAQuestion) {
  plat::FlexGrid& g = Grid(10);
  g.SetRow(7);
  g.SetRowSel(4);
  const std::string path = Written("selection") ;
  ExpectChooser(kCreatePdfFile);
  dialogs_.ExpectFileDialog(path);
  PrintGrid(g, 1, 10, 8, "Sel", false, "", false);
  EXPECT_TRUE(dialogs_.inputBoxes().empty());
  const std::string text = Tool({"pdftotext", "-raw", path, "-"}).second;
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(text.find("Item " + std::to_string(k) + " ") != std::string::npos, k >= 4 && k <= 7) << k;
}

// The chooser comes up over the window whose grid is printed (a report window), not over the
// main window, which would take the report's place in front.
TEST_F(PrintGridTest, TheChooserIsOwnedByTheGridsWindow) {
  QWidget report;
  plat::FlexGrid& g = Grid(3);
  g.setParent(&report);
  QWidget* owner = nullptr;
  dialogs_.ExpectInputBox("0");
  dialogs_.ExpectModal(
      [&](QWidget& chooser) {
        owner = chooser.parentWidget();
        return 0;
      },
      "frmPrinterSelect_Common");
  PrintGrid(g, 1, 10, 8, "T", false, "", false);
  EXPECT_EQ(owner, &report);
  g.setParent(nullptr);
}

TEST_F(PrintGridTest, CancellingAnyQuestionPrintsNothing) {
  plat::FlexGrid& g = Grid(3);
  dialogs_.ExpectInputBox(std::nullopt);
  PrintGrid(g, 1, 10, 8, "T", false, "", false);
  dialogs_.ExpectInputBox("");
  PrintGrid(g, 1, 10, 8, "T", false, "", false);
  dialogs_.ExpectInputBox("0");
  ExpectChooser("");
  PrintGrid(g, 1, 10, 8, "T", false, "", false);
  dialogs_.ExpectInputBox("0");
  ExpectChooser(kCreatePdfFile);
  dialogs_.ExpectFileDialog(std::nullopt);
  PrintGrid(g, 1, 10, 8, "T", true, "", false);
  EXPECT_EQ(dialogs_.pending(), 0U);
  EXPECT_TRUE(dialogs_.messageBoxes().empty());
  EXPECT_EQ(LoadedProgressBox(), nullptr);
  EXPECT_EQ(printers_.made, 0);
  EXPECT_TRUE(processes.calls().empty());
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
}

// Enter or Escape at the question before the report's PDF replaces an existing file answers No:
// the file stays, and the save dialog comes back (cancelled here, which prints nothing).
TEST_F(PrintGridTest, EnterOrEscapeAtTheReplaceQuestionKeepsTheFile) {
  plat::FlexGrid& g = Grid(3);
  const std::string path = MakeTempFolder("kept") + "/report.pdf";
  WriteFile(path, "the user's file");
  for (const int key : {plat::ScriptedUi::kPressEnter, plat::ScriptedUi::kPressEscape}) {
    dialogs_.ExpectInputBox("0");
    ExpectChooser(kCreatePdfFile);
    dialogs_.ExpectFileDialog(path, "Save");
    dialogs_.ExpectMessageBox(key, plat::ReplaceFileQuestion(path));
    dialogs_.ExpectFileDialog(std::nullopt, "Save");
    PrintGrid(g, 1, 10, 8, "T", false, "", false);
    EXPECT_EQ(dialogs_.pending(), 0U);
    EXPECT_EQ(ReadFile(path), "the user's file");
  }
  EXPECT_TRUE(processes.calls().empty());
}

// A chosen printer prints and the printer that was current before is current again, also when
// the page limit ends the document.
TEST_F(PrintGridTest, AChosenPrinterIsPutBackAfterwards) {
  for (const char* answer : {"0", "1"}) {
    SCOPED_TRACE(answer);
    plat::SetPrinter(plat::MakePrinter(plat::Printers()[0]));
    ASSERT_EQ(plat::Printer().DeviceName(), "Office Laser");
    const int made = printers_.made;
    dialogs_.ExpectInputBox(answer);
    ExpectChooser("Plotter A0", 2);
    PrintGrid(Grid(200), 1, 10, 8, "Plot", false, "Ann", false);
    EXPECT_EQ(plat::Printer().DeviceName(), "Office Laser");
    EXPECT_EQ(printers_.made, made + 2);  // the plotter, then the laser printer again
  }
  EXPECT_TRUE(dialogs_.messageBoxes().empty());
}

// The printer target on a recording printer: the header lines, every row, a new page when the
// page is full, and the document ended once.
TEST_F(PrintGridTest, TheCurrentPrinterGetsHeadersAndRows) {
  auto owned = std::make_unique<plat::RecordingPrinter>("Recorder", plat::vbPRPSLetter, plat::vbPRORPortrait, 360);
  plat::RecordingPrinter& printer = *owned;
  plat::SetPrinter(std::move(owned));
  plat::FlexGrid& g = Grid(120);
  dialogs_.ExpectInputBox("0");
  PrintGrid(g, 1, 10, 8, "Racks", false, "Ann", true);
  EXPECT_TRUE(dialogs_.messageBoxes().empty());
  EXPECT_EQ(printer.EndDocCount(), 1);
  std::string all;
  int pages = 1;
  for (const plat::RecordedOp& op : printer.Ops()) {
    if (op.kind == "NewPage") ++pages;
    if (op.kind == "Text") all += op.text + "|";
  }
  EXPECT_GT(pages, 1);
  for (int p = 1; p <= pages; ++p) EXPECT_NE(all.find("Page  " + std::to_string(p) + "|"), std::string::npos) << p;
  EXPECT_NE(all.find("Printed by Ann|"), std::string::npos);
  EXPECT_NE(all.find("  on Friday, Mar 15, 2024|  at 02:30 PM|"), std::string::npos);
  for (int k = 1; k <= 120; ++k) EXPECT_NE(all.find("|Item " + std::to_string(k) + "|"), std::string::npos) << k;
  // The first column's title and texts keep off its rule, and the rules across the page lie level.
  int rule = -1;
  for (const plat::RecordedOp& op : printer.Ops()) {
    if (op.kind != "Line") continue;
    if (op.args[0] == op.args[2] && (rule < 0 || op.args[0] < rule)) rule = op.args[0];
    if (op.args[0] != op.args[2]) { EXPECT_EQ(op.args[1], op.args[3]) << op.ToString(); }
  }
  ASSERT_GE(rule, 0);
  for (const plat::RecordedOp& op : printer.Ops())
    if (op.kind == "Text" && (op.text == "NAME" || op.text.starts_with("Item "))) {
      EXPECT_GT(op.args[0], rule + 2) << op.text;
    }
}

// A page limit on the printer target gives exactly that many pages, the last one holding rows
// (no empty page after it), and ends the document once.
TEST_F(PrintGridTest, APageLimitOnThePrinterGivesThatManyPages) {
  for (int limit : {1, 2, 5}) {
    SCOPED_TRACE(limit);
    auto owned = std::make_unique<plat::RecordingPrinter>("Recorder", plat::vbPRPSLetter, plat::vbPRORPortrait, 360);
    plat::RecordingPrinter& printer = *owned;
    plat::SetPrinter(std::move(owned));
    plat::FlexGrid& g = Grid(600);  // about eight pages
    dialogs_.ExpectInputBox(std::to_string(limit));
    PrintGrid(g, 1, 10, 8, "Racks", false, "Ann", true);
    EXPECT_TRUE(dialogs_.messageBoxes().empty());
    EXPECT_EQ(printer.EndDocCount(), 1);
    int pages = 1;
    std::string lastPage;
    for (const plat::RecordedOp& op : printer.Ops()) {
      if (op.kind == "NewPage") {
        ++pages;
        lastPage.clear();
      }
      if (op.kind == "Text") lastPage += op.text + "|";
    }
    EXPECT_EQ(pages, limit);
    EXPECT_NE(lastPage.find("|Item "), std::string::npos) << lastPage;
  }
}

// Making the PDF writer reads the font metrics, as a step of its own: a missing font folder is
// told in the "PrintGrid Error" box, and the pointer comes back.
TEST_F(PrintGridTest, AMissingFontFolderIsReported) {
  const std::string path = Written("nofonts");
  DataRootOverride = MakeTempFolder("no fonts") + "/missing";
  dialogs_.ExpectInputBox("0");
  ExpectChooser(kCreatePdfFile);
  dialogs_.ExpectFileDialog(path);
  dialogs_.ExpectMessageBox(plat::vbOK, "The Printer returned error 76\r\nPath not found\r\nProgress = 4\r\n");
  PrintGrid(Grid(3), 1, 10, 8, "T", false, "", false);
  DataRootOverride.clear();
  ASSERT_EQ(dialogs_.messageBoxes().size(), 1U);
  EXPECT_EQ(dialogs_.messageBoxes()[0].title, "PrintGrid Error");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
}

// Printing to the PDF file printer gives the same table as the PDF target: the header on every
// page and every row, in order.
TEST_F(PrintGridTest, ThePdfFilePrinterGivesTheSameTable) {
  const std::string printed = Written("printed");
  plat::SetPrinter(plat::MakePdfPrinter(printed));
  plat::FlexGrid& g = Grid(100);
  dialogs_.ExpectInputBox("0");
  PrintGrid(g, 1, 10, 8, "Racks", false, "Ann", true);
  const std::string target = Written("target");
  PrintGridToPdfFile(g, target, 1, 10, 8, "Racks", "Ann");
  for (const std::string& path : {printed, target}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
    const std::vector<std::string> pages = PdfPages(path);
    ASSERT_GE(pages.size(), 2U);
    std::string rows;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_NE(pages[p].find("Racks"), std::string::npos);
      EXPECT_TRUE(ShowsPage(pages[p], p + 1)) << pages[p];
      EXPECT_NE(pages[p].find("NAME"), std::string::npos);
      rows += pages[p];
    }
    size_t at = 0;
    for (int k = 1; k <= 100; ++k) {
      at = rows.find("Item " + std::to_string(k) + " ", at);
      ASSERT_NE(at, std::string::npos) << k;
    }
  }
}

// A print to the PDF file printer whose file cannot be written (a disk that fills up, a
// read-only disk) is told in the "PrintGrid Error" box with its cause, naming the file that may
// not be written; the old file stays as it was and nothing is left beside it.
TEST_F(PrintGridTest, APrintToThePdfFilePrinterThatCannotBeWrittenIsTold) {
  struct Condition {
    const char* what;
    std::function<void(const std::string& folder, const std::function<void()>& body)> play;
    const char* told;
  };
  const Condition conditions[] = {
      {"a full disk", [](const std::string&, const auto& body) { WithFileSizeLimit(20000, body); },
       "The Printer returned error 61\r\nDisk full\r\n"},
      {"a read-only disk", [](const std::string& folder, const auto& body) { WithReadOnlyDisk(folder, body); },
       "The Printer returned error 70\r\nPermission denied: \"%F\" may not be written\r\n"},
  };
  for (const Condition& c : conditions) {
    SCOPED_TRACE(c.what);
    const std::string printed = Written("cannot be written");
    const std::string folder = std::filesystem::path(printed).parent_path();
    WriteFile(printed, "the report printed before");
    plat::SetPrinter(plat::MakePdfPrinter(printed));
    plat::FlexGrid& g = Grid(300);
    dialogs_.Clear();
    dialogs_.ExpectInputBox("0");
    std::string told = c.told;
    if (const size_t at = told.find("%F"); at != std::string::npos) told.replace(at, 2, printed);
    dialogs_.ExpectMessageBox(plat::vbOK, told);
    c.play(folder, [&] { PrintGrid(g, 1, 10, 8, "Racks", false, "Ann", true); });
    EXPECT_EQ(dialogs_.pending(), 0u);
    ASSERT_EQ(dialogs_.messageBoxes().size(), 1U);
    EXPECT_EQ(dialogs_.messageBoxes()[0].title, "PrintGrid Error");
    EXPECT_EQ(ReadFile(printed), "the report printed before");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"grid.pdf"}) << "no part file is left";
    EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
  }
}

// From inside a modal window (the report window is one) the progress box cannot be shown: the
// document is written without it and without a message.
TEST_F(PrintGridTest, TheProgressFlagUnderAModalWindow) {
  QDialog modal;
  modal.setModal(true);
  modal.show();
  const std::string path = Written("modal");
  dialogs_.ExpectInputBox("0");
  ExpectChooser(kCreatePdfFile);
  dialogs_.ExpectFileDialog(path);
  PrintGrid(Grid(2), 1, 10, 8, "T", true, "", false);
  modal.hide();
  EXPECT_TRUE(dialogs_.messageBoxes().empty());
  EXPECT_EQ(LoadedProgressBox(), nullptr);
  EXPECT_EQ(Tool({"qpdf", "--check", path}).first, 0);
}

TEST_F(PrintGridTest, AFailureIsReportedWithItsProgressAndLeavesNoFile) {
  plat::FlexGrid& g = Grid(3);
  const std::string path = MakeTempFolder("fails") + "/missing/grid.pdf";
  dialogs_.ExpectInputBox("0");
  ExpectChooser(kCreatePdfFile);
  dialogs_.ExpectFileDialog(path);
  dialogs_.ExpectMessageBox(plat::vbOK, "The Printer returned error 76\r\nPath not found\r\nProgress = 5\r\n");
  PrintGrid(g, 1, 10, 8, "T", false, "", false);
  ASSERT_EQ(dialogs_.messageBoxes().size(), 1U);
  EXPECT_EQ(dialogs_.messageBoxes()[0].title, "PrintGrid Error");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);

  // Every column of width 0: nothing to share the page between.
  for (int32_t c = 0; c < g.Cols(); ++c) g.SetColWidth(c, 0);
  EXPECT_THROW(PrintGridToPdfFile(g, Written("zero"), 1, 10, 8, "T", ""), plat::RuntimeError);
}

}  // namespace
}  // namespace bym::test
