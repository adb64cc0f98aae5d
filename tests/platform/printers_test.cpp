// The installed printers and the printers' page set-up: the list with the PDF file printer last,
// the default printer, the sheet that turns with the orientation, settings refused one by one,
// and the PDF file printer that never leaves half a file where a good one was, writes what a file
// may be written as (a link followed, any name the system allows, the user's file mode) and
// refuses what it may not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printers.h"
#include "platform/drawing/recordingsurface.h"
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
// the document in memory too) and a folder that may not be written; a file made read-only and a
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
      {"a read-only folder",
       [](const std::string& pdf, const auto& body) {
         bym::test::WithReadOnlyFolder(std::filesystem::path(pdf).parent_path(), body);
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
  bym::test::WithReadOnlyFolder(folder, [&] { EXPECT_EQ(ErrorOf([&] { PrintPages(*printer, 2); }), errPermissionDenied); });
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file");
  printer->EndDoc();
  EXPECT_EQ(QpdfCheck(pdf), 0);
  EXPECT_EQ(EntriesIn(folder), std::vector<std::string>{"plan.pdf"});

  bym::test::WriteFile(pdf, "the good old file");
  printer->EndDoc();
  EXPECT_EQ(bym::test::ReadFile(pdf), "the good old file") << "written once only";

  printer->SetOutputFile(pdf);
  bym::test::WithReadOnlyFolder(folder, [&] { EXPECT_EQ(ErrorOf([&] { PrintPages(*printer, 1); }), errPermissionDenied); });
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
