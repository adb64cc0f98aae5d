// Document assembly: the objects in their order, their byte offsets, page breaks, the target
// file and what happens once it is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Dialogs;
using test::ErrorOf;
using test::FixedFonts;
using test::Lines;

// A one-page document with the two fixed fonts, nothing drawn, worked out by hand: object 1 the
// information, 2 and 3 the content and its length, 4 and 5 the fonts, 6 the page tree, 7 the
// resources, 8 the page, 9 the catalog.
TEST(PdfDocument, OnePageWithTwoFontsIsWrittenByteForByte) {
  test::FixClock();
  const std::string path = test::NewPdfPath();
  {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFileName(path);
    pdf.PDFBeginDoc();
    pdf.PDFEndPage();
    pdf.PDFEndDoc();
  }
  const std::string expected = Lines({
      "%PDF-1.3",
      // 10
      "1 0 obj", "<<", "/Producer ()", "/Author ()", "/CreationDate (D:20240315143005)", "/Creator ()",
      "/Keywords ()", "/Subject ()", "/Title ()", "/ModDate ()", ">>", "endobj", "",
      // 161
      "2 0 obj", "<< /Length 3 0 R", " >>", "stream", "endstream", "endobj", "",
      // 222
      "3 0 obj", "0", "endobj", "",
      // 244
      "4 0 obj", "<< /Type /Font", "/Subtype /Type1", "/Name /F1", "/BaseFont /Helvetica",
      "/Encoding /WinAnsiEncoding", ">>", "endobj", "",
      // 361
      "5 0 obj", "<< /Type /Font", "/Subtype /Type1", "/Name /F2", "/BaseFont /Times-Roman",
      "/Encoding /WinAnsiEncoding", ">>", "endobj", "",
      // 480, and the object's own line at 494
      "%DEBUT_OBJ/%", "6 0 obj", "<< /Type /Pages", "/Kids [", "8 0 R", "]", "/Count 1", ">>", "endobj", "",
      // 563
      "7 0 obj", "<< /ProcSet [ /PDF /Text /ImageC]", "/XObject << ", ">>", "/Font << ", "/F1 4 0 R ", "/F2 5 0 R ",
      ">>", ">>", "endobj", "",
      // 678
      "8 0 obj", "<< /Type /Page", "/Parent 6 0 R", "/MediaBox [ 0 0 595.28 841.89]", "/Resources 7 0 R",
      "/Contents 2 0 R", ">>", "endobj", "%FIN_OBJ/%", "",
      // 811
      "9 0 obj", "<<", "/Type /Catalog", "/Pages 6 0 R", "/OpenAction [8 0 R /Fit]", "/PageLayout /SinglePage", ">>",
      "endobj", "",
      // 919
      "xref", "0 10", "0000000000 65535 f", "0000000010 00000 n", "0000000161 00000 n", "0000000222 00000 n",
      "0000000244 00000 n", "0000000361 00000 n", "0000000494 00000 n", "0000000563 00000 n", "0000000678 00000 n",
      "0000000811 00000 n", "trailer", "<< /Size 10", "/Root 9 0 R", "/Info 1 0 R", ">>", "startxref", "919", "",
      "%%EOF",
  });
  EXPECT_EQ(test::ReadFile(path), expected);
  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
}

// Every offset of the cross-reference table, and "startxref", checked against the file itself.
void ExpectExactOffsets(const std::string& pdf) {
  const size_t start = pdf.rfind("startxref\r\n");
  ASSERT_NE(start, std::string::npos);
  const size_t xref = std::stoul(pdf.substr(start + 11));
  ASSERT_EQ(pdf.compare(xref, 6, "xref\r\n"), 0);
  const size_t countAt = xref + 8;
  const int entries = std::stoi(pdf.substr(countAt));
  size_t line = pdf.find("65535 f\r\n", xref) + 9;
  for (int object = 1; object < entries; ++object, line += 20) {
    const size_t offset = std::stoul(pdf.substr(line, 10));
    const std::string head = std::to_string(object) + " 0 obj\r\n";
    EXPECT_EQ(pdf.compare(offset, head.size(), head), 0) << "object " << object;
    EXPECT_TRUE(offset == 0 || pdf[offset - 1] == '\n') << "object " << object;
  }
}

TEST(PdfDocument, PagesClosedByAPageBreakAndTheirLengths) {
  std::string path;
  const std::string pdf = test::OnePage(
      [](PDF_Print& p) {
        EXPECT_EQ(p.PDFNbPage(), 1);
        p.PDFDrawLine(10, 20, 110, 20);
        p.PDFEndPage();
        p.PDFNewPage();
        EXPECT_EQ(p.PDFPageNumber(), 2);
        // A page far larger than the pieces the writer hands its content on in.
        for (int k = 0; k < 3000; ++k) p.PDFDrawLine(10, 20, 110, 20);
        p.PDFEndPage();
        p.PDFNewPage();
        p.PDFDrawLine(10, 20, 110, 20);
        EXPECT_EQ(p.PDFNbPage(), 1);  // one entry until the document ends
      },
      FixedFonts(), &path);
  ExpectExactOffsets(pdf);

  // Pages 2 and 3 begin with the object marker; every length object gives its stream's bytes.
  const std::string line = Lines({"%DEBUT_LN/%", "", "10.00 1040.00 m", "110.00 1040.00 l", "0 G", "0.57 w S",
                                  "%FIN_LN/%"});
  EXPECT_EQ(test::PageContent(pdf, 1), line);
  std::string lines;
  for (int k = 0; k < 3000; ++k) lines += line;
  EXPECT_EQ(test::PageContent(pdf, 2), "%DEBUT_OBJ/%\r\n" + lines);
  EXPECT_EQ(test::PageContent(pdf, 3), "%DEBUT_OBJ/%\r\n" + line);
  for (int page = 1; page <= 3; ++page) {
    const std::string length = test::ObjectText(pdf, 2 * page + 1);
    EXPECT_EQ(length, std::to_string(2 * page + 1) + " 0 obj\r\n" + std::to_string(test::PageContent(pdf, page).size()) +
                          "\r\nendobj");
  }
  // A page closed by a break ends with "%FIN_OBJ/%" and an empty line; its length object
  // follows after "%DEBUT_OBJ/%".
  EXPECT_NE(pdf.find(Lines({"endstream", "endobj", "%FIN_OBJ/%", "", "%DEBUT_OBJ/%", "3 0 obj"})), std::string::npos);
  EXPECT_NE(pdf.find(Lines({"/Kids [", "12 0 R", "13 0 R", "14 0 R", "]", "/Count 3"})), std::string::npos);

  const test::ToolRun check = test::RunTool({"qpdf", "--check", path});
  EXPECT_EQ(check.exitCode, 0) << check.output;
  const test::ToolRun info = test::RunTool({"pdfinfo", path});
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
}

TEST(PdfDocument, EachPageTakesItsOwnSizeSlot) {
  const std::string pdf = test::OnePage([](PDF_Print& p) {
    p.PDFEndPage();
    p.PDFNewPage();
    p.PDFOrientation(0);  // the second page turned: 1060 x 810
  });
  EXPECT_NE(test::ObjectText(pdf, 10).find("/MediaBox [ 0 0 810 1060]"), std::string::npos);
  EXPECT_NE(test::ObjectText(pdf, 11).find("/MediaBox [ 0 0 1060 810]"), std::string::npos);
}

// Plain ASCII is a literal string, escaped; anything beyond it is UTF-16BE after its byte-order
// mark, in hex, which readers show as typed (a Windows-1252 "€" would read as a bullet).
TEST(PdfDocument, InformationTextsReadBackAsTyped) {
  const std::string path = test::NewPdfPath();
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(path);
  pdf.PDFTitle("Racks (north");
  pdf.PDFAuthor("Jo\xc3\xab\x6c \\ Smith)");  // Joël \ Smith)
  pdf.PDFSubject("\xe4\xb8\xad");              // a character beyond Windows-1252
  pdf.PDFCreator("Caf\xc3\xa9 \xe2\x82\xac");      // Café €
  pdf.PDFBeginDoc();
  pdf.PDFEndPage();
  pdf.PDFEndDoc();
  const std::string info = test::ObjectText(test::ReadFile(path), 1);
  EXPECT_NE(info.find("/Title (Racks \\(north)\r\n"), std::string::npos) << info;
  EXPECT_NE(info.find("/Author <FEFF004A006F00EB006C0020005C00200053006D0069007400680029>\r\n"), std::string::npos)
      << info;
  EXPECT_NE(info.find("/Subject <FEFF4E2D>\r\n"), std::string::npos) << info;
  EXPECT_NE(info.find("/Creator <FEFF00430061006600E9002020AC>\r\n"), std::string::npos) << info;
  const std::string pdfinfo = test::RunTool({"pdfinfo", path}).output;
  for (const char* field : {"Title:           Racks (north\n", "Author:          Jo\xc3\xab\x6c \\ Smith)\n",
                            "Subject:         \xe4\xb8\xad\n", "Creator:         Caf\xc3\xa9 \xe2\x82\xac\n"})
    EXPECT_NE(pdfinfo.find(field), std::string::npos) << field << " in\n" << pdfinfo;
  EXPECT_EQ(test::RunTool({"qpdf", "--check", path}).exitCode, 0);
}

TEST(PdfDocument, ANameWithoutFolderIsWrittenInTheCurrentFolder) {
  const std::string folder = test::MakeTempFolder("current");
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFileName("plain.pdf");
    EXPECT_EQ(pdf.PDFGetFileName(), "plain.pdf");
    pdf.PDFBeginDoc();
    pdf.PDFEndPage();
    pdf.PDFEndDoc();
  }
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/plain.pdf"));
}

TEST(PdfDocument, WithoutANameNothingIsWritten) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName("");
  try {
    pdf.PDFBeginDoc();
    ADD_FAILURE() << "began a document without a file";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errObjectNotSet);
  }
}

TEST(PdfDocument, AMissingFolderIsReportedWhenTheDocumentBegins) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(test::ScratchFolder() + "/no/such/folder/x.pdf");
  try {
    pdf.PDFBeginDoc();
    ADD_FAILURE();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errPathNotFound);
  }
}

TEST(PdfDocument, AMissingFolderIsReportedAtOnceInADevelopmentRun) {
  PDF_Print pdf({BYM_PDF_TEST_DATA, true});
  EXPECT_THROW(pdf.PDFFileName(test::ScratchFolder() + "/no/such/folder/x.pdf"), plat::RuntimeError);
}

TEST(PdfDocument, AFolderThatMayNotBeWrittenIsReportedAtOnce) {
  const std::string folder = test::MakeTempFolder("locked");
  // Raises the folder's refusal as soon as the file is named; 0 when nothing refused it.
  const auto name = [&] {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFileName(folder + "/x.pdf");
    return 0;
  };
  if (::geteuid() == 0) {
    // The superuser may write any folder: the folder's own user, who may not, names the file.
    ASSERT_EQ(::chown(folder.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    ::chmod(folder.c_str(), 0500);
    EXPECT_EQ(test::RunAsUser(test::kOtherUser, test::kOtherGroup, {}, name), plat::errPermissionDenied);
  } else {
    ::chmod(folder.c_str(), 0500);
    EXPECT_EQ(test::ErrorOf([&] { name(); }), plat::errPermissionDenied);
  }
  ::chmod(folder.c_str(), 0700);
  EXPECT_FALSE(std::filesystem::exists(folder + "/x.pdf"));
}

// Whatever goes wrong before the document is complete, an existing file stays as it was.
TEST(PdfDocument, AnUnfinishedDocumentLeavesTheOldFileAlone) {
  const std::string path = test::NewPdfPath();
  test::WriteFile(path, "the old report");
  {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFileName(path);
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(0, 10, 2);  // no metrics for Helvetica-Bold in the fixed folder
    EXPECT_THROW(pdf.PDFTextOut("Hi", 10, 10), plat::RuntimeError);
  }
  EXPECT_EQ(test::ReadFile(path), "the old report");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1);

  // Without font metrics the target is never touched.
  const std::string root = test::MakeTempFolder("nofonts");
  std::filesystem::create_directories(root + "/Images/PDF-FONTS");
  Dialogs().ExpectMessageBox(plat::vbOK, "The Adobe font files (*.afm) were not found");
  PDF_Print pdf({root, false});
  pdf.PDFFileName(path);
  EXPECT_THROW(pdf.PDFBeginDoc(), plat::RuntimeError);
  EXPECT_EQ(test::ReadFile(path), "the old report");
}

TEST(PdfDocument, ADocumentIsWrittenOnce) {
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(test::NewPdfPath());
  pdf.PDFBeginDoc();
  pdf.PDFEndPage();
  pdf.PDFEndDoc();
  EXPECT_THROW(pdf.PDFEndDoc(), plat::RuntimeError);
}

// A file that cannot be made when the document begins is the answer of everything that would
// write to it, never a crash; once it can be made, beginning again writes the document.
TEST(PdfDocument, AFileThatCannotBeMadeIsRaisedAgainUntilTheDocumentBeginsAfresh) {
  const std::string path = test::NewPdfPath();
  const std::string folder = std::filesystem::path(path).parent_path().string();
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(path);
  test::WithReadOnlyFolder(folder, [&] {
    EXPECT_EQ(ErrorOf([&] { pdf.PDFBeginDoc(); }), plat::errPermissionDenied);
    for (int k = 0; k < 3000; ++k) pdf.PDFDrawLine(10, 10 + k % 500, 300, 20);
    EXPECT_EQ(ErrorOf([&] { pdf.PDFNewPage(); }), plat::errPermissionDenied);
    EXPECT_EQ(ErrorOf([&] { pdf.PDFEndDoc(); }), plat::errPermissionDenied);
  });
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  pdf.PDFBeginDoc();
  pdf.PDFEndPage();
  pdf.PDFEndDoc();
  const std::string written = test::ReadFile(path);
  EXPECT_TRUE(written.starts_with("%PDF-1.3\r\n"));
  EXPECT_TRUE(written.ends_with("%%EOF\r\n"));
}

// A write that failed has lost bytes of the document: the document can no longer be finished,
// even once there is room again, and the file there before stays.
TEST(PdfDocument, ADocumentThatLostBytesNeverTakesTheFilesPlace) {
  const std::string path = test::NewPdfPath();
  test::WriteFile(path, "the report before");
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(path);
  pdf.PDFBeginDoc();
  int failure = 0;
  // The page's content is handed on to the file in pieces of 64 KiB, past the 20 000 bytes the
  // disk holds.
  test::WithFileSizeLimit(20000, [&] {
    for (int k = 0; k < 5000 && failure == 0; ++k) {
      failure = ErrorOf([&] { pdf.PDFDrawLine(10, 10 + k % 500, 300, 20); });
    }
  });
  EXPECT_EQ(failure, plat::errDiskFull);
  EXPECT_EQ(ErrorOf([&] { pdf.PDFDrawLine(10, 10, 300, 20); }), plat::errDiskFull) << "raised again";
  EXPECT_EQ(ErrorOf([&] { pdf.PDFEndPage(); pdf.PDFEndDoc(); }), plat::errDiskFull);
  EXPECT_EQ(test::ReadFile(path), "the report before");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1);
}

class PdfViewer : public ::testing::Test {
protected:
  void SetUp() override { plat::SetProcessBackend(&processes); }
  void TearDown() override { plat::SetProcessBackend(nullptr); }
  plat::ScriptedProcesses processes;
};

TEST_F(PdfViewer, TheFinishedFileIsConfirmedAndShownInTheDesktopsViewer) {
  if (plat::FindProgram("xdg-open").empty()) GTEST_SKIP() << "no xdg-open here";
  const std::string path = test::NewPdfPath("shown.pdf");
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(path);
  pdf.PDFConfirm(true);
  pdf.PDFView(true);
  pdf.PDFBeginDoc();
  pdf.PDFEndPage();
  Dialogs().ExpectMessageBox(plat::vbOK, "PDF file generated.");
  pdf.PDFEndDoc();
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Generated PDF file - ZOR-PDF Print 1.0");
  ASSERT_EQ(processes.calls().size(), 1u);
  EXPECT_TRUE(processes.calls()[0].detached);
  EXPECT_EQ(processes.calls()[0].arguments, (std::vector<std::string>{plat::FindProgram("xdg-open"), path}));
}

TEST_F(PdfViewer, WithoutAViewerTheUserIsToldAndTheFileStays) {
  const std::string empty = test::MakeTempFolder("bin");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.c_str(), 1);
  const std::string path = test::NewPdfPath();
  PDF_Print pdf(FixedFonts());
  pdf.PDFFileName(path);
  pdf.PDFView(true);
  pdf.PDFBeginDoc();
  pdf.PDFEndPage();
  Dialogs().ExpectMessageBox(plat::vbOK, "The PDF viewer program (xdg-open) is not installed on this PC.");
  pdf.PDFEndDoc();
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_TRUE(processes.calls().empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

// The desktop's viewer that cannot show the file (no PDF program installed: xdg-open ends at
// once with a failure) is not left behind as a zombie under the program.
TEST(PdfDocument, AViewerThatFailsIsNotLeftAZombie) {
  const std::string bin = test::MakeTempFolder("bin");
  test::WriteScript(bin + "/xdg-open", bin + "/viewer.pid", "exit 3");
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.c_str(), 1);
  const std::string path = test::NewPdfPath("viewed.pdf");
  {
    PDF_Print pdf(FixedFonts());
    pdf.PDFFileName(path);
    pdf.PDFView(true);
    pdf.PDFBeginDoc();
    pdf.PDFEndPage();
    pdf.PDFEndDoc();
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  const int viewer = test::WaitForPidFile(bin + "/viewer.pid");
  ASSERT_GT(viewer, 0);
  ASSERT_TRUE(test::WaitUntilEnded(viewer));
  const test::ProcessStatus ended = test::StatusOf(viewer);
  EXPECT_FALSE(ended.exists && ended.parent == ::getpid()) << "a zombie under the program";
  EXPECT_TRUE(test::ChildrenOfThisProcess().empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

}  // namespace
}  // namespace bym
