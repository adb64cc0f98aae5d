// Printing the default project's plan to scale, as the Print command does: the printer set-up
// chooses the PDF file printer on letter paper lying on its side, the project window redraws
// its plan for the printer, the print output set-up (the real window, played by the test) picks
// a standard scale, and the page comes out as a PDF file. Independent readers check it: qpdf,
// pdfinfo (one page), pdftotext (the title block with the scale caption) and pdftoppm, whose
// rendering of the page shows the first rack row as long as the engine made it, at that scale.
#include <QImage>
#include <QStandardPaths>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "core/modulestate.h"
#include "output/frmplottersetup.h"
#include "output/showprintersetup.h"
#include "platform/qtprintersurface.h"
#include "records/builtindefaults.h"
#include "tests/output/outputtesting.h"
#include "views/frmproject.h"
#include "views/drawing/planlayout.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

// The words of a text, one blank between each two.
std::string Words(const std::string& text) {
  return QString::fromStdString(text).simplified().toStdString() + " ";
}

bool HaveTools() {
  for (const char* tool : {"qpdf", "pdfinfo", "pdftotext", "pdftoppm"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
  }
  return true;
}

class PrintToScale : public PrintWindowTest {
protected:
  void SetUp() override {
    PrintWindowTest::SetUp();
    printers_.Clear();  // no printer installed: the PDF file printer is the default
    ProjectRecords.assign(2, ProjectRecord{});
    ApplyBuiltInDefaultFields(ProjectRecords[1]);
    ApplyBuiltInDefaultParams(ProjectRecords[1]);
    ProjectRecords[1].ProjectName = "Print Test Hall";
    ProjectRecords[1].UserName = "Tester";
    // A new project's fonts, as the main window gives them.
    ProjectRecords[1].TitleFontSize = 8;
    ProjectRecords[1].DimensionFontSize = 8;
    ActiveMetric = ProjectRecords[1].Metric != 0;
    main_.CheckOnly({ViewOption::TitleBlock, ViewOption::RackSections});
    RegisterPlotterSetup();
  }
  void TearDown() override {
    SetPlotterSetupLoader({});
    PrintWindowTest::TearDown();
  }

  // Prints the window's plan at full size as the Print command does: the print output set-up
  // comes up, `choose` does what the user does there, then Print.
  void PrintThroughOutputSetUp(frmProject& window, const std::function<void(frmPlotterSetup&)>& choose) {
    dialogs_.ExpectModal(
        [&](QWidget& shown) {
          auto& setup = static_cast<frmPlotterSetup&>(shown);
          setup.Form_Activate();
          choose(setup);
          setup.cmdPrint->click();
          return setup.result();
        },
        "frmPlotterSetup");
    OutputBusy = true;
    window.State().ZoomFactor = 1;
    window.RedrawProjectView(0, true);
    OutputBusy = false;
  }
};

TEST_F(PrintToScale, ThePlanOfTheDefaultProjectOnAPdfPage) {
  if (!HaveTools()) GTEST_SKIP() << "qpdf and poppler-utils are needed";
  const std::string pdf = MakeTempFolder("print") + "/plan.pdf";
  frmProject window(1, "");
  window.resize(900, 600);

  // The printer set-up, as the Print command shows it for an area wider than deep.
  const ProjectRecord& record = ProjectRecords[1];
  const int16_t orientation =
      record.Params[ParamIndex::AreaWidth] > record.Params[ParamIndex::AreaDepth] ? 2 : 1;
  plat::PrinterChoice choice{"PDF File", plat::Printer().Setup(), pdf};
  choice.setup.Orientation = orientation;
  choice.setup.PaperSize = plat::vbPRPSLetter;
  dialogs_.ExpectPrinterDialog(choice);
  ASSERT_TRUE(ShowPrinterSetup(nullptr, orientation, PD_PRINTSETUP));
  ASSERT_EQ(plat::Printer().DeviceName(), "PDF File");

  std::string caption;
  double chosen = 0;
  PrintThroughOutputSetUp(window, [&](frmPlotterSetup& setup) {
    EXPECT_GT(setup.lvScale->topLevelItemCount(), 2);
    setup.lvScale_Click(2);  // the second standard scale that fits
    caption = setup.lvScale->topLevelItem(2)->text(0).toStdString();
    chosen = setup.ScaleFactor;
  });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(window.Drawing().DrawScale, chosen);

  EXPECT_EQ(RunTool({"qpdf", "--check", pdf}).exitCode, 0);
  const ToolRun info = RunTool({"pdfinfo", pdf});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(Words(info.out).find("Pages: 1 "), std::string::npos) << info.out;
  const ToolRun text = RunTool({"pdftotext", "-layout", pdf, "-"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // pdftotext gives the words, not the blanks between them.
  for (const std::string& expected :
       {std::string("Drawn By: Tester"), std::string("Print Test Hall"), "Scale: " + Words(caption)}) {
    EXPECT_NE(Words(text.out).find(expected), std::string::npos) << expected << " in\n" << text.out;
  }

  // The first rack row, from the left edge of its first end frame to the right edge of its
  // last, across the middle of the row in a rendering of 144 dots per inch.
  const PlanWidthLayout layout = PlanWidthLayout::Of(record);
  const auto& segments = window.State().SegmentTable;
  const auto row = std::find_if(segments.begin() + 1, segments.end(), [](const LayoutSegment& s) { return s.Kind == 'R'; });
  ASSERT_NE(row, segments.end());
  const double rowMetres = layout.RackingEnd(layout.runs) - layout.RunStart(1);
  const double expectedPoints = rowMetres * chosen / 20;  // twips per metre to points

  const std::string png = pdf.substr(0, pdf.size() - 4);
  ASSERT_EQ(RunTool({"pdftoppm", "-r", "144", "-png", "-singlefile", pdf, png}).exitCode, 0);
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  const QRectF printable =
      static_cast<plat::QtPrinterSurface&>(plat::Printer()).printer().pageLayout().paintRect(QPageLayout::Point);
  const ProjectPicture& drawing = window.Drawing();
  const double middleTwips = drawing.OriginY + (row->Start + row->End) / 2 * drawing.DrawScale;
  const int y = static_cast<int>((printable.top() + middleTwips / 20) * 2);
  int first = -1, last = -1;
  for (int x = 0; x < page.width(); ++x) {
    if (qGray(page.pixel(x, y)) < 96) {
      if (first < 0) first = x;
      last = x;
    }
  }
  ASSERT_GE(first, 0) << "no rack row drawn at y " << y;
  const double measuredPoints = (last - first + 1) / 2.0;
  EXPECT_NEAR(measuredPoints, expectedPoints, 1.5) << rowMetres << " m at " << caption;
  const double leftPoints = printable.left() + (drawing.OriginX + layout.RunStart(1) * drawing.DrawScale) / 20;
  EXPECT_NEAR(first / 2.0, leftPoints, 1.5);
}

// The page size pdfinfo reads, in points: "Page size: 3370 x 2384 pts (A0)".
std::pair<double, double> PageSize(const std::string& info) {
  for (const QString& line : QString::fromStdString(info).split('\n')) {
    if (!line.startsWith("Page size:")) continue;
    const QStringList words = line.simplified().split(' ');
    if (words.size() >= 5) return {words[2].toDouble(), words[4].toDouble()};
  }
  return {};
}

// A0 chosen in the printer set-up: the print output set-up offers the scales of an A0 page and
// the page comes out as an A0 sheet lying on its side, 1189 x 841 mm (3370.39 x 2383.94 points).
TEST_F(PrintToScale, ThePlanOnAnA0SheetChosenInThePrinterSetUp) {
  if (!HaveTools()) GTEST_SKIP() << "qpdf and poppler-utils are needed";
  const std::string pdf = MakeTempFolder("print") + "/plan.pdf";
  frmProject window(1, "");
  window.resize(900, 600);
  plat::PrinterChoice choice{"PDF File", plat::Printer().Setup(), pdf};
  choice.setup.Orientation = plat::vbPRORLandscape;
  choice.setup.PaperSize = plat::vbPRPSUser;
  choice.setup.Sheet = {841, 1189, plat::PaperSheet::Millimetre, "A0"};
  dialogs_.ExpectPrinterDialog(choice);
  ASSERT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORLandscape, PD_PRINTSETUP));

  std::string shown;
  PrintThroughOutputSetUp(window, [&](frmPlotterSetup& setup) { shown = setup.lblPrn[1]->text().toStdString(); });
  EXPECT_EQ(shown, " 46.8 x 33.1") << "46.81 by 33.11 inches: the project is in feet and inches";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(RunTool({"qpdf", "--check", pdf}).exitCode, 0);
  const ToolRun info = RunTool({"pdfinfo", pdf});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const auto [width, height] = PageSize(info.out);
  EXPECT_NEAR(width, 3370.39, 0.5) << info.out;
  EXPECT_NEAR(height, 2383.94, 0.5) << info.out;
}

}  // namespace
}  // namespace bym::test
