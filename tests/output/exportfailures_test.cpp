// Exports whose drawing file cannot be written: the PDF export and the DXF export report the
// same cause, end the recording, and leave the file there before as it was and nothing beside it.
// And what an export's target may be: a link to a file yet to be made, a name of any length the
// system allows; never a pipe or a file the user made read-only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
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
#include "tests/output/dxf/dxfreader.h"
#include "tests/output/pdf/pdftestsupport.h"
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
      {"a read-only disk", [](const std::string& folder, const auto& body) { test::WithReadOnlyDisk(folder, body); },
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

std::vector<std::string> EntriesIn(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// An export in either format, to a new file or over an old one, touches none of the user's own
// files beside it, whatever their names: copies kept by hand of the shapes the program gives its
// own temporary files and copies.
TEST_F(ExportFailures, AnExportLeavesTheUsersOwnFilesBesideItAsTheyAre) {
  const char* const extensions[] = {".dxf", ".pdf"};
  for (const char* extension : extensions) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(extension) + (existing ? ", over an old file" : ", a new file"));
      const std::string folder = test::MakeTempFolder("export");
      const std::string name = std::string("plan") + extension;
      const std::string target = folder + "/" + name;
      if (existing) test::WriteFile(target, "the drawing saved before");
      const std::vector<std::string> users = {name + ".3.bak", "." + name + ".12.tmp", name + ".~bym0123456789ab.bak",
                                              "." + name + ".~bym0123456789ab.tmp"};
      for (const std::string& user : users) test::WriteFile(folder + "/" + user, "the user's own " + user);
      DrawRecordFile = ExportRecordFile::Open(recordPath);
      for (const char* line : {"SF\t 100 ", "WH\t 20000 \t 15000 ", "L\t 0 \t 0 \t 20000 \t 15000 "})
        DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
      test::Dialogs().ExpectMessageBox(plat::vbOK, "saved");
      if (extension == std::string(".dxf")) {
        ExportRecordToDxf(recordPath, target);
      } else {
        ExportRecordToPdf(recordPath, target, false, {});
      }
      test::Dialogs().Clear();
      EXPECT_NE(test::ReadFile(target), "the drawing saved before");
      for (const std::string& user : users) EXPECT_EQ(test::ReadFile(folder + "/" + user), "the user's own " + user);
      std::vector<std::string> expected = users;
      expected.push_back(name);
      std::sort(expected.begin(), expected.end());
      std::vector<std::string> entries;
      for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ(entries, expected);
    }
  }
}

// The target named, in either format: what was there is refused with its cause and kept as it
// was, or the drawing is written where the name leads, and the user told so. A read-only file
// (test::WithReadOnlyFile) is refused also for root, who runs the tests.
TEST_F(ExportFailures, WhatATargetMayBe) {
  struct Target {
    const char* what;
    std::string name;                                  // of the target, in the folder
    std::function<void(const std::string& path)> make;  // what is there before
    bool readOnly;
    int error;
    std::string written;  // the file that holds the drawing afterwards, "" for none
  };
  const std::string long241 = std::string(237, 'd'), long255 = std::string(251, 'd');
  const Target targets[] = {
      {"a file made read-only", "drawing", [](const std::string& p) { test::WriteFile(p, "the drawing saved before"); },
       true, plat::errPermissionDenied, ""},
      {"a pipe", "drawing", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
       plat::errPathFileAccess, ""},
      {"a link to a file yet to be made", "drawing",
       [](const std::string& p) { fs::create_symlink("made" + fs::path(p).extension().string(), p); }, false, 0, "made"},
      {"a name of 241 bytes", long241, [](const std::string&) {}, false, 0, long241},
      {"a name of 255 bytes", long255, [](const std::string&) {}, false, 0, long255},
  };
  struct Format {
    const char* extension;
    std::function<void(const std::string& record, const std::string& target)> replay;
    const char* told;
    std::function<void(const std::string& written)> check;
  };
  const Format formats[] = {
      {".dxf", [](const std::string& record, const std::string& target) { ExportRecordToDxf(record, target); },
       "DXF file was saved to:",
       [](const std::string& written) {
         const test::DxfReading dxf = test::ReadDxf(written);
         ASSERT_TRUE(dxf.ok) << dxf.error;
         EXPECT_EQ(dxf.Counts()["LINE"], 1);
       }},
      {".pdf", [](const std::string& record, const std::string& target) { ExportRecordToPdf(record, target, false, {}); },
       "PDF file was saved to:",
       [](const std::string& written) {
         const test::ToolRun check = test::RunTool({"qpdf", "--check", written});
         EXPECT_EQ(check.exitCode, 0) << check.output;
       }},
  };
  for (const Target& t : targets) {
    for (const Format& f : formats) {
      SCOPED_TRACE(std::string(t.what) + ", " + f.extension);
      const std::string folder = test::MakeTempFolder("target");
      const std::string target = folder + "/" + t.name + f.extension;
      t.make(target);
      const auto kind = fs::symlink_status(target).type();
      DrawRecordFile = ExportRecordFile::Open(recordPath);
      for (const char* line : {"SF\t 100 ", "WH\t 20000 \t 15000 ", "L\t 0 \t 0 \t 20000 \t 15000 "})
        DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
      if (!t.error) test::Dialogs().ExpectMessageBox(plat::vbOK, f.told);
      int error = 0;
      const auto replay = [&] { error = test::ErrorOf([&] { f.replay(recordPath, target); }); };
      if (t.readOnly) {
        test::WithReadOnlyFile(target, replay);
      } else {
        replay();
      }
      EXPECT_EQ(error, t.error);
      EXPECT_FALSE(DrawRecordFile);
      if (kind != fs::file_type::not_found) { EXPECT_EQ(fs::symlink_status(target).type(), kind) << "a link stays a link, a pipe a pipe"; }
      std::vector<std::string> expected{t.name + f.extension};
      if (t.written.empty()) {
        if (kind == fs::file_type::regular) { EXPECT_EQ(test::ReadFile(target), "the drawing saved before"); }
      } else {
        const std::string written = t.written + f.extension;
        f.check(folder + "/" + written);
        if (written != expected[0]) expected.push_back(written);
        std::sort(expected.begin(), expected.end());
      }
      EXPECT_EQ(EntriesIn(folder), expected) << "nothing beside it";
      EXPECT_EQ(test::Dialogs().pending(), 0u);
      test::Dialogs().Clear();
    }
  }
}

}  // namespace
}  // namespace bym
