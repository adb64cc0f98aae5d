// Exports whose drawing file cannot be written: the PDF export and the DXF export report the
// same cause, end the recording, and leave the file there before as it was and nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "platform/cursor.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

// A drawing of 3000 lines: a record of about 72 000 bytes, and a drawing file of about 240 000
// bytes in either format. Both writers hand their bytes on to a file in pieces of 64 KiB while
// the lines are replayed, so a disk that fills up at 100 000 bytes fails during the replay, not
// only at its end.
constexpr size_t kLines = 3000;
constexpr size_t kDiskSize = 100000;

std::vector<std::string> ALargeDrawing() {
  std::vector<std::string> lines{"SF\t 100 ", "WH\t 20000 \t 15000 "};
  for (size_t k = 0; k < kLines; ++k) lines.push_back("L\t " + std::to_string(k) + " \t 0 \t 20000 \t 15000 ");
  return lines;
}

class ExportFailures : public ::testing::Test {
protected:
  void SetUp() override { plat::SetProcessBackend(&processes); }
  void TearDown() override {
    DrawRecordFile.reset();
    plat::SetProcessBackend(nullptr);
  }
  plat::ScriptedProcesses processes;
  const std::string recordPath = test::ScratchFolder() + "/EXPORT.TMP";
};

TEST_F(ExportFailures, TheCauseIsReportedAsTheDxfExportReportsItAndNothingIsLeftBehind) {
  struct Condition {
    const char* what;
    std::function<void(const std::string& folder, const std::function<void()>& body)> play;
    int error;
  };
  const Condition conditions[] = {
      {"a read-only folder", [](const std::string& folder, const auto& body) { test::WithReadOnlyFolder(folder, body); },
       plat::errPermissionDenied},
      {"a full disk", [](const std::string&, const auto& body) { test::WithFileSizeLimit(kDiskSize, body); },
       plat::errDiskFull},
  };
  struct Format {
    const char* extension;
    std::function<void(const std::string& record, const std::string& target)> replay;
  };
  const Format formats[] = {
      {".dxf", [](const std::string& record, const std::string& target) { ExportRecordToDxf(record, target); }},
      {".pdf", [](const std::string& record, const std::string& target) { ExportRecordToPdf(record, target, true, {}); }},
  };
  for (const Condition& c : conditions) {
    for (const Format& f : formats) {
      SCOPED_TRACE(std::string(c.what) + ", " + f.extension);
      const std::string folder = test::MakeTempFolder("export");
      const std::string target = folder + "/drawing" + f.extension;
      test::WriteFile(target, "the drawing saved before");
      DrawRecordFile = ExportRecordFile::Open(recordPath);
      for (const std::string& line : ALargeDrawing()) DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
      int error = 0;
      c.play(folder, [&] { error = test::ErrorOf([&] { f.replay(recordPath, target); }); });
      EXPECT_EQ(error, c.error);
      // The whole record was read: the failure was the drawing file's.
      EXPECT_LT(fs::file_size(recordPath), kDiskSize);
      EXPECT_FALSE(DrawRecordFile);
      EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
      EXPECT_EQ(test::ReadFile(target), "the drawing saved before");
      std::vector<std::string> entries;
      for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
      EXPECT_EQ(entries, std::vector<std::string>{"drawing" + std::string(f.extension)});
      // Neither "saved" nor damaged lines are told, and no viewer shows a document.
      EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
      EXPECT_TRUE(processes.calls().empty());
    }
  }
}

}  // namespace
}  // namespace bym
