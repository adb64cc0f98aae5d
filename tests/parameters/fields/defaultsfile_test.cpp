// The defaults file: record 1 written whole, what lies beyond it kept, and a failed write that
// leaves the old file as it was.
#include "parameters/fields/defaultsfile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>

#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/parameters/fields/fieldsfixture.h"

namespace bym::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const ProjectRecord& record) {
  const PackedProjectRecord packed = PackRecord(record);
  return std::string(reinterpret_cast<const char*>(packed.data()), packed.size());
}

void Write(const std::string& path, const ProjectRecord& record) {
  std::string bytes = ReadDefaultsFile(path);
  PutRecordOne(bytes, record);
  ReplaceDefaultsFile(path, bytes);
}

TEST(DefaultsFile, LivesBesideTheProgram) {
  plat::SetProgramFolderOverride("/opt/baymora/bin");
  EXPECT_EQ(DefaultsFilePath(), "/opt/baymora/bin/Defaults.BYM");
  plat::SetProgramFolderOverride("");
}

TEST(DefaultsFile, RecordOneIsWrittenWholeAndTheRestKept) {
  const std::string folder = MakeTempFolder("program");
  const std::string path = folder + "/Defaults.BYM";
  ProjectRecord record = DefaultRecord();
  record.Results[9] = 5;
  record.Params[40] = 0.1524;  // a custom level height
  Write(path, record);
  EXPECT_EQ(ReadFile(path), Bytes(record));

  // A second record (and a stray tail) beyond record 1 stay as they were.
  ProjectRecord second = DefaultRecord();
  second.ProjectName = "second";
  WriteFile(path, Bytes(record) + Bytes(second) + "tail");
  ProjectRecord changed = record;
  changed.ProjectName = "Hall C";
  Write(path, changed);
  EXPECT_EQ(ReadFile(path), Bytes(changed) + Bytes(second) + "tail");
  // A file shorter than one record is made one record long.
  WriteFile(path, "short");
  Write(path, changed);
  EXPECT_EQ(ReadFile(path), Bytes(changed));
}

// A write that fails half-way (here: the process may write no file longer than 1000 bytes)
// leaves the old file as it was and no temporary file beside it.
TEST(DefaultsFile, AFailedWriteLeavesTheOldFile) {
  const std::string folder = MakeTempFolder("full");
  const std::string path = folder + "/Defaults.BYM";
  const ProjectRecord old = DefaultRecord();
  WriteFile(path, Bytes(old));
  ProjectRecord changed = old;
  changed.ProjectName = "Hall C";
  std::string bytes = ReadDefaultsFile(path);
  PutRecordOne(bytes, changed);

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(ReplaceDefaultsFile(path, bytes), plat::RuntimeError);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(ReadFile(path), Bytes(old));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace bym::test
