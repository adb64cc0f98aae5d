// The installed printers and the printers' page set-up: the list with the PDF file printer last,
// the default printer, the sheet that turns with the orientation, sizes without a code kept by
// their size from a print dialog to the printed page, settings refused one by one,
// and the PDF file printer that never leaves half a file where a good one was, writes what a file
// may be written as (a link followed, any name the system allows, the user's file mode) and
// refuses what it may not.
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/commondialog.h"
#include "platform/printers.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/qtprintersurface.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/scriptedprinters.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

class Printers : public ::testing::Test {
protected:
  void SetUp() override { SetPrinterSystem(&system_); }
  void TearDown() override {
    SetPrinter(nullptr);
    SetPrinterSystem(nullptr);
  }
  ScriptedPrinters system_;
};

using bym::test::ErrorOf;

TEST_F(Printers, ThePdfFilePrinterIsAlwaysInstalledLast) {
  ASSERT_EQ(plat::Printers().size(), 1u);
  EXPECT_EQ(plat::Printers()[0].DeviceName, "PDF File");
  system_.Add("Office Laser");
  system_.Add("Plotter A0");
  const auto printers = plat::Printers();
  ASSERT_EQ(printers.size(), 3u);
  EXPECT_EQ(printers[0].DeviceName, "Office Laser");
  EXPECT_EQ(printers[1].DeviceName, "Plotter A0");
  EXPECT_EQ(printers[2].DeviceName, "PDF File");
}

TEST_F(Printers, TheCurrentPrinterStartsAsTheDefaultOrTheFirst) {
  system_.Add("Office Laser");
  system_.Add("Plotter A0");
  system_.defaultName = "Plotter A0";
  EXPECT_EQ(Printer().DeviceName(), "Plotter A0");
  SetPrinter(nullptr);
  system_.defaultName = "plotter a0";  // names are told apart by case
  EXPECT_EQ(Printer().DeviceName(), "Office Laser");
  SetPrinter(nullptr);
  system_.Clear();
  EXPECT_EQ(Printer().DeviceName(), "PDF File");
  EXPECT_EQ(ErrorOf([] { MakePrinter({"Gone", "", ""}); }), errPrinterInfo);
}

// The PDF file printer starts on the paper of the user's locale, whatever the machine's own
// locale: the environment names the locale, which the toolkit gives the C library at start.
// Where the system has that locale, its own paper (locales made here with localedef); else
// Letter only where the locale measures in the units of the US. LC_ALL goes before LC_PAPER, and
// LC_PAPER before LANG.
TEST_F(Printers, ThePdfFilePrinterStartsOnThePaperOfTheLocale) {
  struct Case {
    const char* all;
    const char* paper;
    const char* lang;
    int16_t expected;
  };
  auto startingPaper = [](const Case& c) {
    const char* const names[] = {"LC_ALL", "LC_PAPER", "LANG"};
    const char* const values[] = {c.all, c.paper, c.lang};
    for (int k = 0; k < 3; ++k) {
      if (values[k]) setenv(names[k], values[k], 1);
      else unsetenv(names[k]);
    }
    std::setlocale(LC_PAPER, "C");
    std::setlocale(LC_PAPER, "");  // as at the program's start
    return MakePrinter(plat::Printers().back())->PaperSize();
  };
  auto name = [](const Case& c) {
    return std::string(c.all ? c.all : "-") + " " + (c.paper ? c.paper : "-") + " " + (c.lang ? c.lang : "-");
  };

  // The printing support is loaded first: a library it loads (p11-kit) looks up a locale as it
  // starts, and the C library leaks that look-up's copy of LOCPATH.
  MakePrinter(plat::Printers().back());

  // A system without these locales.
  setenv("LOCPATH", bym::test::MakeTempFolder("no-locales").c_str(), 1);
  const Case named[] = {
      {nullptr, nullptr, "de_DE.UTF-8", vbPRPSA4},
      {nullptr, nullptr, "en_US.UTF-8", vbPRPSLetter},
      {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", vbPRPSA4},
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", vbPRPSLetter},
      {"C.UTF-8", nullptr, nullptr, vbPRPSA4},
      {nullptr, nullptr, nullptr, vbPRPSA4},
  };
  for (const Case& c : named) EXPECT_EQ(startingPaper(c), c.expected) << name(c);

  // A system with them.
  const std::string made = bym::test::MakeTempFolder("locales");
  for (const char* locale : {"de_DE", "en_CA"}) {
    const int status = bym::test::RunTool({"localedef", "-i", locale, "-f", "UTF-8", made + "/" + locale + ".UTF-8"}).exitCode;
    if (status < 0 || status > 1) GTEST_SKIP() << "localedef could not make " << locale << " (the locales package is missing)";
  }
  setenv("LOCPATH", made.c_str(), 1);
  const Case installed[] = {
      {nullptr, nullptr, "de_DE.UTF-8", vbPRPSA4},
      {nullptr, nullptr, "en_CA.UTF-8", vbPRPSLetter},  // Letter, though in metres
  };
  for (const Case& c : installed) EXPECT_EQ(startingPaper(c), c.expected) << name(c);
}

TEST(PaperSizes, TwipsOfTheNamedSheets) {
  // 8.5 x 11 in, 8.5 x 14 in, 210 x 297 mm, 297 x 420 mm, 148 x 210 mm at 1440 twips an inch.
  EXPECT_EQ(PaperSizeTwips(vbPRPSLetter).width, 12240);
  EXPECT_EQ(PaperSizeTwips(vbPRPSLetter).height, 15840);
  EXPECT_EQ(PaperSizeTwips(vbPRPSLegal).height, 20160);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA4).width, 11906);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA4).height, 16838);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA3).height, 23811);
  EXPECT_EQ(PaperSizeTwips(vbPRPSA5).width, 8391);
  EXPECT_EQ(PaperSizeTwips(vbPRPSUser).width, 0);
}

TEST(PrinterSetUp, TheSheetTurnsWithTheOrientationAndTakesANewPaper) {
  RecordingPrinter printer("Laser", vbPRPSLetter, vbPRORPortrait, 360);
  EXPECT_EQ(printer.PaperWidth(), 12240);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 12240 - 720);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 15840 - 720);
  printer.SetOrientation(vbPRORLandscape);
  EXPECT_EQ(printer.PaperWidth(), 15840);
  EXPECT_FLOAT_EQ(printer.ScaleWidth(), 15840 - 720);
  EXPECT_FLOAT_EQ(printer.ScaleHeight(), 12240 - 720);
  printer.SetPaperSize(vbPRPSA3);
  EXPECT_EQ(printer.PaperWidth(), 23811);
  EXPECT_EQ(printer.PaperHeight(), 16838);
  EXPECT_EQ(printer.PaperSize(), vbPRPSA3);
}

// The sheets that have no code, by their size: 841 x 1189 mm for A0, 36 x 48 in for ARCH E,
// 2592 x 3600 points for a roll 36 in wide and 50 in long.
TEST(PaperSizes, TwipsOfSheetsWithoutACode) {
  struct Case {
    PaperSheet sheet;
    float width, height;
  };
  const Case cases[] = {
      {{841, 1189, PaperSheet::Millimetre, "A0"}, 47679, 67408},  // 47678.74 and 67407.87
      {{36, 48, PaperSheet::Inch, "ARCH E"}, 51840, 69120},
      {{2592, 3600, PaperSheet::Point, "Roll"}, 51840, 72000},
      {{0, 1189, PaperSheet::Millimetre, "no width"}, 0, 0},
      {{841, -1, PaperSheet::Millimetre, "negative"}, 0, 0},
      {{841, 1189, static_cast<PaperSheet::Unit>(7), "unknown unit"}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SheetTwips(c.sheet).width, c.width) << c.sheet.Name;
    EXPECT_EQ(SheetTwips(c.sheet).height, c.height) << c.sheet.Name;
    EXPECT_EQ(c.sheet.HasSize(), c.width > 0) << c.sheet.Name;
  }
}

// vbPRPSUser stands for the sheet given with it: without one it is no size at all.
TEST(PrinterSetUp, APaperWithoutACodeIsTakenByItsSize) {
  RecordingPrinter printer("Plotter", vbPRPSLetter, vbPRORPortrait, 360);
  EXPECT_EQ(ErrorOf([&] { printer.SetPaperSize(vbPRPSUser); }), errInvalidProperty);
  EXPECT_EQ(printer.PaperSize(), vbPRPSLetter);
  EXPECT_EQ(printer.PaperWidth(), 12240);

  const PaperSheet a0{841, 1189, PaperSheet::Millimetre, "A0"};
  printer.SetPaperSize(vbPRPSUser, a0);
  EXPECT_EQ(printer.PaperSize(), vbPRPSUser);
  EXPECT_EQ(printer.Sheet(), a0);
  EXPECT_EQ(printer.PaperWidth(), 47679);
  EXPECT_EQ(printer.PaperHeight(), 67408);
  EXPECT_NEAR(printer.ScaleWidth(), 47679 - 720, 1.2) << "to half a pixel of 600 dots per inch";
  printer.SetOrientation(vbPRORLandscape);
  EXPECT_EQ(printer.PaperWidth(), 67408);
  EXPECT_NEAR(printer.ScaleHeight(), 47679 - 720, 1.2);

  // Another size without a code is another paper; a code drops the sheet.
  printer.SetPaperSize(vbPRPSUser, {36, 48, PaperSheet::Inch, "ARCH E"});
  EXPECT_EQ(printer.PaperWidth(), 69120);
  printer.SetPaperSize(vbPRPSA3);
  EXPECT_EQ(printer.Sheet(), PaperSheet{});
  EXPECT_EQ(printer.PaperWidth(), 23811);
  printer.Refuse("PaperSize");
  EXPECT_EQ(ErrorOf([&] { printer.SetPaperSize(vbPRPSUser, a0); }), errPrinterProperty);
  EXPECT_EQ(printer.PaperSize(), vbPRPSA3);
}

TEST(PrinterSetUp, UnknownCodesAndRefusedSettingsLeaveTheSettingAsItWas) {
  RecordingPrinter printer("Laser", vbPRPSA4, vbPRORPortrait, 0);
  printer.Refuse("Duplex");
  struct Case {
    const char* what;
    std::function<void()> set;
    int error;
  };
  const Case cases[] = {
      {"orientation 3", [&] { printer.SetOrientation(3); }, errInvalidProperty},
      {"paper code 2", [&] { printer.SetPaperSize(2); }, errInvalidProperty},
      {"no copies", [&] { printer.SetCopies(0); }, errInvalidProperty},
      {"duplex 4", [&] { printer.SetDuplex(4); }, errInvalidProperty},
      {"quality 0", [&] { printer.SetPrintQuality(0); }, errInvalidProperty},
      {"quality -5", [&] { printer.SetPrintQuality(-5); }, errInvalidProperty},
      {"colour 3", [&] { printer.SetColorMode(3); }, errInvalidProperty},
      {"bin 12", [&] { printer.SetPaperBin(12); }, errInvalidProperty},
      {"duplex refused", [&] { printer.SetDuplex(kDuplexLongEdge); }, errPrinterProperty},
  };
  const PrinterSetup before = printer.Setup();
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.set), c.error) << c.what;
  }
  EXPECT_EQ(printer.Orientation(), before.Orientation);
  EXPECT_EQ(printer.PaperSize(), before.PaperSize);
  EXPECT_EQ(printer.Duplex(), before.Duplex);
  EXPECT_EQ(printer.Copies(), before.Copies);
  printer.SetCopies(3);
  printer.SetPrintQuality(600);
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_EQ(printer.PrintQuality(), 600);
}

TEST(PdfFilePrinter, TheFileAppearsWhenTheDocumentEndsAndADroppedOneLeavesTheOldFile) {
  const std::string folder = bym::test::MakeTempFolder("pdf-printer");
  const std::string pdf = folder + "/plan.pdf";
  bym::test::WriteFile(pdf, "the good old file");
  {
    auto printer = MakePdfPrinter(pdf);
    EXPECT_EQ(printer->DeviceName(), "PDF File");
    EXPECT_EQ(printer->Port(), pdf);
    printer->Line(0, 0, 1440, 1440);
    EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file") << "nothing replaces the file before the end";
    printer->KillDoc();
  }
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no part file is left";

  auto printer = MakePdfPrinter(pdf, true);
  EXPECT_GT(printer->PaperWidth(), printer->PaperHeight());
  printer->Line(0, 0, 1440, 1440);
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(PdfFilePrinter, WithoutAFileItAsksWhenTheDocumentBegins) {
  const std::string folder = bym::test::MakeTempFolder("pdf-asked");
  auto& dialogs = bym::test::Dialogs();
  dialogs.ExpectFileDialog(std::nullopt, "Print to PDF File");
  auto dropped = MakePdfPrinter({});
  dropped->Line(0, 0, 1440, 1440);
  dropped->EndDoc();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << "a cancelled file is no document";

  dialogs.ExpectFileDialog(folder + "/asked", "Print to PDF File");
  auto printer = MakePdfPrinter({});
  printer->Line(0, 0, 1440, 1440);
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(folder + "/asked.pdf").substr(0, 5), "%PDF-");

  // Enter or Escape at the question before a file is replaced answers No: the dialog comes back.
  const std::string before = bym::test::ReadFile(folder + "/asked.pdf");
  for (const int key : {plat::ScriptedUi::kPressEnter, plat::ScriptedUi::kPressEscape}) {
    dialogs.ExpectFileDialog(folder + "/asked", "Print to PDF File");
    dialogs.ExpectMessageBox(key, ReplaceFileQuestion(folder + "/asked.pdf"));
    dialogs.ExpectFileDialog(std::nullopt, "Print to PDF File");
    auto kept = MakePdfPrinter({});
    kept->Line(0, 0, 1440, 1440);
    kept->EndDoc();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  EXPECT_EQ(bym::test::ReadFile(folder + "/asked.pdf"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// The page size pdfinfo reads from a PDF file, in points: "Page size: 2384 x 3370 pts (A0)".
std::pair<double, double> PdfPageSize(const std::string& pdf) {
  const bym::test::ToolRun pdfinfo = bym::test::RunTool({"pdfinfo", pdf});
  for (const QString& line : QString::fromStdString(pdfinfo.out).split('\n')) {
    if (!line.startsWith("Page size:")) continue;
    const QStringList words = line.simplified().split(' ');
    if (words.size() >= 5) return {words[2].toDouble(), words[4].toDouble()};
  }
  return {};
}

// What a print dialog leaves on its printer when the user chose a size that has no code: one of
// Qt's sizes (A0, ARCH E, ANSI C) or one a printer's driver names itself (a roll of the
// plotter's, made here as Qt makes a driver's own size). The set-up keeps it by its size, puts
// it onto another printer as that size, and the PDF file printer prints on it.
TEST(QtPrinterSetUp, ASizeWithoutACodeIsKeptByItsSizeAndPrintedOnIt) {
  struct Case {
    const char* what;
    QPageSize chosen;
    PaperSheet sheet;
    float widthTwips, heightTwips;
    double widthPoints, heightPoints;  // of the printed page, to a point
  };
  const Case cases[] = {
      // 841 x 1189 mm: 2383.94 x 3370.39 points.
      {"A0", QPageSize(QPageSize::A0), {841, 1189, PaperSheet::Millimetre, "A0"}, 47679, 67408, 2383.94, 3370.39},
      {"A1", QPageSize(QPageSize::A1), {594, 841, PaperSheet::Millimetre, "A1"}, 33676, 47679, 1683.78, 2383.94},
      // 36 x 48 in and 17 x 22 in.
      {"ARCH E", QPageSize(QPageSize::ArchE), {36, 48, PaperSheet::Inch, "Architect E"}, 51840, 69120, 2592, 3456},
      {"ANSI C", QPageSize(QPageSize::AnsiC), {17, 22, PaperSheet::Inch, "ANSI C"}, 24480, 31680, 1224, 1584},
      // 914 x 1219 mm: 2590.87 x 3455.43 points, 51817.3 x 69108.7 twips.
      {"a driver's roll", QPageSize(QSizeF(914, 1219), QPageSize::Millimeter, "Roll 36 in", QPageSize::ExactMatch),
       {914, 1219, PaperSheet::Millimetre, "Roll 36 in"}, 51817, 69109, 2590.87, 3455.43},
  };
  const std::string folder = bym::test::MakeTempFolder("sheets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPrinter dialogs(QPrinter::HighResolution);
    dialogs.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(dialogs.setPageSize(c.chosen));
    const PrinterSetup setup = ReadSetup(dialogs);
    EXPECT_EQ(setup.PaperSize, vbPRPSUser);
    EXPECT_EQ(setup.Sheet, c.sheet);

    // Written onto another printer, the same size with its name.
    QPrinter other(QPrinter::HighResolution);
    other.setOutputFormat(QPrinter::PdfFormat);
    other.setPageSize(QPageSize(QPageSize::Letter));
    WriteSetup(other, setup);
    EXPECT_TRUE(other.pageLayout().pageSize().isEquivalentTo(c.chosen));
    EXPECT_EQ(other.pageLayout().pageSize().name(), c.chosen.name());

    const std::string pdf = folder + "/" + c.what + ".pdf";
    auto printer = MakePdfPrinter(pdf);
    printer->SetPaperSize(setup.PaperSize, setup.Sheet);
    EXPECT_EQ(printer->PaperSize(), vbPRPSUser);
    EXPECT_EQ(printer->PaperWidth(), c.widthTwips);
    EXPECT_EQ(printer->PaperHeight(), c.heightTwips);
    printer->Line(0, 0, 1440, 1440);
    printer->EndDoc();
    const auto [width, height] = PdfPageSize(pdf);
    EXPECT_NEAR(width, c.widthPoints, 0.5);
    EXPECT_NEAR(height, c.heightPoints, 0.5);
  }
}

// A size with a code is read as its code alone, and the PDF file printer's sheet on a code is
// that code's size as the program names it.
TEST(QtPrinterSetUp, ASizeWithACodeIsItsCode) {
  QPrinter dialogs(QPrinter::HighResolution);
  dialogs.setOutputFormat(QPrinter::PdfFormat);
  dialogs.setPageSize(QPageSize(QPageSize::A4));
  dialogs.setPageOrientation(QPageLayout::Landscape);
  const PrinterSetup setup = ReadSetup(dialogs);
  EXPECT_EQ(setup.PaperSize, vbPRPSA4);
  EXPECT_EQ(setup.Orientation, vbPRORLandscape);
  EXPECT_EQ(setup.Sheet, PaperSheet{});
  auto printer = MakePdfPrinter(bym::test::ScratchFolder() + "/a4.pdf");
  printer->SetPaperSize(vbPRPSUser, {841, 1189, PaperSheet::Millimetre, "A0"});
  printer->SetPaperSize(setup.PaperSize, setup.Sheet);
  printer->SetOrientation(setup.Orientation);
  EXPECT_EQ(printer->Sheet(), PaperSheet{});
  EXPECT_EQ(printer->PaperWidth(), PaperSizeTwips(vbPRPSA4).height);
  EXPECT_EQ(printer->PaperHeight(), PaperSizeTwips(vbPRPSA4).width);
}

std::vector<std::string> EntriesIn(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// qpdf's verdict on a PDF file: 0 for a sound one.
int QpdfCheck(const std::string& pdf) {
  return RunProgram({FindProgram("qpdf"), "--check", pdf}, bym::test::kProgramWait).exitCode;
}

// A document of `pages` pages, each crossed by 400 lines, ended: about 5 600 bytes a page.
void PrintPages(PrinterSurface& printer, int pages) {
  for (int page = 0; page < pages; ++page) {
    if (page > 0) printer.NewPage();
    for (int k = 0; k < 400; ++k) printer.Line(k * 29 % 7919, k * 31 % 9973, k * 37 % 11003, k * 41 % 12007);
  }
  printer.EndDoc();
}

// A print whose file cannot be written: the cause is raised by EndDoc, the old file stays as it
// was and nothing is left beside it. A disk that fills up (the file size limit, which holds for
// the document in memory too) and a read-only disk; a file made read-only and a
// pipe under the name are refused as a save refuses them.
TEST(PdfFilePrinter, APrintThatCannotBeWrittenLeavesTheOldFile) {
  constexpr size_t kDiskSize = 15000;
  struct Condition {
    const char* what;
    std::function<void(const std::string& pdf, const std::function<void()>& body)> play;
    int error;
  };
  const Condition conditions[] = {
      {"a full disk", [](const std::string&, const auto& body) { bym::test::WithFileSizeLimit(kDiskSize, body); },
       errDiskFull},
      {"a read-only disk",
       [](const std::string& pdf, const auto& body) {
         bym::test::WithReadOnlyDisk(std::filesystem::path(pdf).parent_path(), body);
       },
       errPermissionDenied},
      {"a file made read-only", [](const std::string& pdf, const auto& body) { bym::test::WithReadOnlyFile(pdf, body); },
       errPermissionDenied},
      {"a pipe",
       [](const std::string& pdf, const auto& body) {
         std::filesystem::remove(pdf);
         ASSERT_EQ(::mkfifo(pdf.c_str(), 0600), 0);
         body();
       },
       errPathFileAccess},
  };
  for (const Condition& c : conditions) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("pdf-failure");
    const std::string pdf = folder + "/plan.pdf";
    bym::test::WriteFile(pdf, "the good old file");
    auto printer = MakePdfPrinter(pdf);
    int error = 0;
    c.play(pdf, [&] { error = ErrorOf([&] { PrintPages(*printer, 6); }); });
    EXPECT_EQ(error, c.error);
    if (std::filesystem::is_regular_file(pdf)) { EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file"); }
    EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"plan.pdf"}) << "no part file is left";
  }
}

// A document that could not be written is written by EndDoc again once the cause is mended (a
// retry), and by no later EndDoc once it was written or killed.
TEST(PdfFilePrinter, EndingAgainWritesTheDocumentThatCouldNotBeWritten) {
  const std::string folder = bym::test::MakeTempFolder("pdf-retry");
  const std::string pdf = folder + "/plan.pdf";
  bym::test::WriteFile(pdf, "the good old file");
  auto printer = MakePdfPrinter(pdf);
  bym::test::WithReadOnlyDisk(folder, [&] { EXPECT_EQ(ErrorOf([&] { PrintPages(*printer, 2); }), errPermissionDenied); });
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file");
  printer->EndDoc();
  EXPECT_EQ(QpdfCheck(pdf), 0);
  EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"plan.pdf"});

  bym::test::WriteFile(pdf, "the good old file");
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file") << "written once only";

  printer->SetOutputFile(pdf);
  bym::test::WithReadOnlyDisk(folder, [&] { EXPECT_EQ(ErrorOf([&] { PrintPages(*printer, 1); }), errPermissionDenied); });
  printer->KillDoc();
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file") << "a killed document is gone";

  // A document cut short by a full disk stays unwritable; the next one is written whole.
  printer->SetOutputFile(pdf);
  bym::test::WithFileSizeLimit(15000, [&] { EXPECT_EQ(ErrorOf([&] { PrintPages(*printer, 6); }), errDiskFull); });
  EXPECT_EQ(ErrorOf([&] { printer->EndDoc(); }), errDiskFull);
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file");
  printer->SetOutputFile(pdf);
  PrintPages(*printer, 1);
  EXPECT_EQ(QpdfCheck(pdf), 0);
}

// What a printed file may be: the file a link names (made when missing, the link kept) and a name
// of any length the system allows. A new file gets the user's file mode, as an exported one does
// (umask 027 here: 0640); a file printed over keeps its own.
TEST(PdfFilePrinter, APrintIsWrittenAsEveryFileIs) {
  const mode_t umask = ::umask(027);
  const std::string folder = bym::test::MakeTempFolder("pdf-targets");
  std::filesystem::create_symlink("made.pdf", folder + "/link.pdf");
  bym::test::WriteFile(folder + "/kept mode.pdf", "old");
  ::chmod((folder + "/kept mode.pdf").c_str(), 0604);
  struct Case {
    std::string named;
    std::string written;
    mode_t mode;
  };
  const Case cases[] = {
      {"link.pdf", "made.pdf", 0640},
      {std::string(237, 'p') + ".pdf", std::string(237, 'p') + ".pdf", 0640},
      {std::string(251, 'p') + ".pdf", std::string(251, 'p') + ".pdf", 0640},
      {"kept mode.pdf", "kept mode.pdf", 0604},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named.size());
    auto printer = MakePdfPrinter(folder + "/" + c.named);
    PrintPages(*printer, 1);
    const std::string written = folder + "/" + c.written;
    EXPECT_EQ(QpdfCheck(written), 0);
    struct stat st {};
    ASSERT_EQ(::stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  ::umask(umask);
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.pdf"));
  std::vector<std::string> expected{"kept mode.pdf", "link.pdf", "made.pdf", std::string(237, 'p') + ".pdf",
                                    std::string(251, 'p') + ".pdf"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(EntriesIn(folder), expected);
}

}  // namespace
}  // namespace plat
