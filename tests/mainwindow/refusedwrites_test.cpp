// Every writer of the program refuses a write it may not make in the same words, which keep
// "Permission denied" (70) and name the file and the cause, and writes where every other one does:
// a project's save, a DXF and a PDF export, a report's PDF, a printout to the PDF file printer, the
// defaults file, the equipment table and a help page, each as the program calls it.
#include <QPainter>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "output/pdf/pdf_print.h"
#include "output/programpdfstate.h"
#include "parameters/fields/defaultsfile.h"
#include "platform/controls/richtextbox.h"
#include "platform/pdffiledocument.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "project/projectfile.h"
#include "records/equipmenttables.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

namespace fs = std::filesystem;

// The number and description of the run-time error `body` raises, "" for none.
std::string RaisedBy(const std::function<void()>& body) {
  try {
    body();
  } catch (const plat::RuntimeError& error) {
    return std::to_string(error.number()) + " " + error.description();
  }
  return {};
}

// A writer as the program calls it: it writes the file `path` and gives back what the user is
// told of a refusal (the error box, or the run-time error its caller's box shows), "" for none.
struct Writer {
  const char* what;
  const char* name;  // of the file it writes
  std::function<std::string(const std::string& path)> write;
};

// A record of a drawing of one line, as File > Export replays it.
void RecordADrawing(const std::string& record) {
  DrawRecordFile = ExportRecordFile::Open(record);
  for (const char* line : {"SF\t 100 ", "WH\t 20000 \t 15000 ", "L\t 0 \t 0 \t 20000 \t 15000 "})
    DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
  // A written file is told so.
  Dialogs().ExpectMessageBox(plat::vbOK, "saved");
}

// The causes: the folder of a new file may not be written; the file may not be written (no write
// bit, which stops the superuser too, or another user's); the disk is read-only (a tmpfs
// remounted read-only, in a mount namespace of a child process), also for a file with no write bit
// there or a new one. A refused file stays as it was, with nothing beside it. A file its user may
// write in a folder they may not (a child process that became that user) is written in place by
// every writer.
TEST(RefusedWrites, EveryWriterNamesTheFileAndTheCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to mount a disk and act as another user";
  std::string record;  // the export record of each case, where its writer may write it
  plat::RichTextBox helpPage;
  const Writer writers[] = {
      {"a project's save", "plan.bym",
       [](const std::string& path) {
         ProjectRecord project;
         ProjectWindowState window;
         const size_t before = Dialogs().messageBoxes().size();
         Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error");
         Dialogs().ExpectMessageBox(plat::vbOK, "The project could not be saved");
         return SaveFileAs(project, window, path) ? std::string() : Dialogs().messageBoxes()[before].prompt;
       }},
      {"a DXF export", "plan.dxf",
       [&](const std::string& path) {
         RecordADrawing(record);
         return RaisedBy([&] { ExportRecordToDxf(record, path); });
       }},
      {"a PDF export", "plan.pdf",
       [&](const std::string& path) {
         RecordADrawing(record);
         return RaisedBy([&] { ExportRecordToPdf(record, path, false, {}); });
       }},
      {"a report's PDF", "report.pdf",
       [](const std::string& path) {
         return RaisedBy([&] {
           PDF_Print pdf(ProgramPdfState());
           pdf.PDFFileName(path);
           pdf.PDFBeginDoc();
           pdf.PDFEndPage();
           pdf.PDFEndDoc();
         });
       }},
      {"a printout to the PDF file printer", "printed.pdf",
       [](const std::string& path) {
         QPrinter printer(QPrinter::HighResolution);
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(QString::fromStdString(path));
         return RaisedBy([&] {
           plat::PrintWhole(printer, [&] {
             QPainter painter(&printer);
             painter.drawLine(0, 0, 1000, 1000);
           });
         });
       }},
      // Written in the user's data folder, the program's own being this one too.
      {"the defaults file", kDefaultsFileName,
       [](const std::string& path) {
         const std::string folder = fs::path(path).parent_path().string();
         ::setenv("XDG_DATA_HOME", fs::path(folder).parent_path().c_str(), 1);
         plat::SetProgramFolderOverride(folder);
         return RaisedBy([] { ReplaceDefaultsFile("the defaults"); });
       }},
      {"the equipment table", "CompTable.FIL",
       [](const std::string& path) {
         EquipmentTables tables;
         return RaisedBy([&] { SaveEquipmentTables(tables, path); });
       }},
      {"a help page", "page.rtf", [&](const std::string& path) { return RaisedBy([&] { helpPage.SaveFile(path); }); }},
  };
  enum class Around { Nothing, ReadOnlyFolder, AnotherUsersFile, ReadOnlyDisk, AnotherUsersFolder };
  struct Cause {
    const char* what;
    mode_t mode;  // of the file there before; 0 for none
    Around around;
    const char* told;  // after the file's name (%D its folder); nullptr where the file is written
  };
  const Cause causes[] = {
      {"a new file in a folder that may not be written", 0, Around::ReadOnlyFolder,
       "cannot be saved: its folder \"%D\" may not be written"},
      {"a file with no write bit", 0444, Around::Nothing, "may not be written"},
      {"another user's file", 0644, Around::AnotherUsersFile, "may not be written"},
      // Which is also what a file with no write bit there, or a new one, is told.
      {"a file on a read-only disk", 0644, Around::ReadOnlyDisk, "is on a read-only disk"},
      {"a file with no write bit on a read-only disk", 0444, Around::ReadOnlyDisk, "is on a read-only disk"},
      {"a new file on a read-only disk", 0, Around::ReadOnlyDisk, "is on a read-only disk"},
      // The user's own file in the superuser's folder.
      {"a file it may write in a folder it may not: written in place", 0644, Around::AnotherUsersFolder, nullptr},
  };
  bool mounted = true;
  // The temporary folder of a user of no account: TMPDIR names one that every user may write.
  const std::string sharedTemporary = MakeTempFolder("shared tmp");
  ::chmod(sharedTemporary.c_str(), 01777);
  const std::string dataHome = std::getenv("XDG_DATA_HOME");
  for (const Writer& writer : writers) {
    for (const Cause& cause : causes) {
      SCOPED_TRACE(std::string(writer.what) + ", " + cause.what);
      const std::string base = MakeTempFolder("writer");
      const std::string folder = base + "/Baymora";
      const std::string path = folder + "/" + writer.name;
      const std::string toldFolder = MakeTempFolder("told");
      const std::string toldFile = toldFolder + "/told";
      fs::create_directory(folder);
      for (const std::string& open : {base, folder}) ::chmod(open.c_str(), 0755);
      ::chmod(toldFolder.c_str(), 0777);
      record = toldFolder + "/EXPORT.TMP";
      const auto make = [&] {
        if (cause.mode == 0) return;
        WriteFile(path, "old contents");
        ::chmod(path.c_str(), cause.mode);
      };
      // 0 where the file is as the cause has it: written, or as it was with nothing beside it.
      const auto write = [&] {
        WriteFile(toldFile, writer.write(path));
        std::error_code ec;
        const bool there = fs::exists(path, ec);
        const bool kept = cause.mode ? there && ReadFile(path) == "old contents" : !there;
        const size_t entries = static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
        return (cause.told ? kept : there && !kept) && entries == (cause.mode || !cause.told ? 1u : 0u) ? 0 : 1;
      };
      int result = 0;
      switch (cause.around) {
        case Around::Nothing:
          make();
          result = write();
          break;
        case Around::ReadOnlyFolder:
          make();
          WithReadOnlyFolder(folder, [&] { result = write(); });
          break;
        case Around::AnotherUsersFile:
          make();
          ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
          WithModeHeeded(path, cause.mode, [&] { result = write(); });
          break;
        case Around::ReadOnlyDisk:
          EndPoolThreads();
          result = OnADiskOfItsOwn(folder, {.readOnly = true}, make, write);
          break;
        case Around::AnotherUsersFolder:
          make();
          ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
          result = RunAsUser(kOtherUser, kOtherGroup, {}, [&] {
            ::setenv("TMPDIR", sharedTemporary.c_str(), 1);
            return write();
          });
          break;
      }
      Dialogs().Clear();
      DrawRecordFile.reset();
      ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      plat::SetProgramFolderOverride("");
      if (result == kNoDisk) {
        mounted = false;
        continue;
      }
      EXPECT_EQ(result, 0) << "the file as it was, or written";
      std::string told;
      if (cause.told) {
        told = std::string("70 Permission denied: \"") + path + "\" " + cause.told;
        if (const size_t at = told.find("%D"); at != std::string::npos) told.replace(at, 2, folder);
      }
      const std::string shown = ReadFile(toldFile);
      if (told.empty()) {
        EXPECT_EQ(shown, "");
      } else {
        EXPECT_TRUE(shown.ends_with(told)) << shown;
      }
    }
  }
  if (!mounted) GTEST_SKIP() << "no disk can be mounted here: the read-only disk was not tried";
}

}  // namespace
}  // namespace bym::test
