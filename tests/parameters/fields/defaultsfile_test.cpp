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

// Saves `record` as the defaults, as the parameters editor does; the path written.
std::string Write(const ProjectRecord& record) {
  std::string bytes = ReadDefaultsFile(DefaultsFilePath());
  PutRecordOne(bytes, record);
  return ReplaceDefaultsFile(bytes);
}

// The defaults of a test's own program folder.
class DefaultsFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = MakeTempFolder("program");
    plat::SetProgramFolderOverride(folder);
    path = folder + "/Defaults.BYM";
  }
  void TearDown() override {
    plat::SetProgramFolderOverride("");
    fs::remove(userCopy);
  }
  std::string folder, path;
  const std::string userCopy = ScratchFolder() + "/data/Baymora/Defaults.BYM";
};

TEST(DefaultsFile, LivesBesideTheProgram) {
  plat::SetProgramFolderOverride("/opt/baymora/bin");
  EXPECT_EQ(DefaultsFilePath(), "/opt/baymora/bin/Defaults.BYM");
  plat::SetProgramFolderOverride("");
}

TEST_F(DefaultsFileTest, RecordOneIsWrittenWholeAndTheRestKept) {
  ProjectRecord record = DefaultRecord();
  record.Results[9] = 5;
  record.Params[40] = 0.1524;  // a custom level height
  EXPECT_EQ(Write(record), path);
  EXPECT_EQ(ReadFile(path), Bytes(record));

  // A second record (and a stray tail) beyond record 1 stay as they were.
  ProjectRecord second = DefaultRecord();
  second.ProjectName = "second";
  WriteFile(path, Bytes(record) + Bytes(second) + "tail");
  ProjectRecord changed = record;
  changed.ProjectName = "Hall C";
  Write(changed);
  EXPECT_EQ(ReadFile(path), Bytes(changed) + Bytes(second) + "tail");
  // A file shorter than one record is made one record long.
  WriteFile(path, "short");
  Write(changed);
  EXPECT_EQ(ReadFile(path), Bytes(changed));
}

// A write that fails half-way (here: the process may write no file longer than 1000 bytes)
// leaves the old file as it was and no temporary file beside it.
TEST_F(DefaultsFileTest, AFailedWriteLeavesTheOldFile) {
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
  EXPECT_THROW(ReplaceDefaultsFile(bytes), plat::RuntimeError);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(ReadFile(path), Bytes(old));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(userCopy));  // the disk there is as full
}

// An installed program's folder may not be written: the defaults are saved to the user's data
// folder and read back from there; the program folder's file is read while the user has none.
TEST_F(DefaultsFileTest, AReadOnlyProgramFolderKeepsTheDefaultsInTheUsersDataFolder) {
  ProjectRecord installed = DefaultRecord();
  installed.ProjectName = "Installed";
  WriteFile(path, Bytes(installed) + "tail");
  ProjectRecord mine = DefaultRecord();
  mine.ProjectName = "Mine";
  WithReadOnlyDisk(folder, [&] {
    EXPECT_EQ(DefaultsFilePath(), path);
    EXPECT_EQ(ReadDefaultsFile(DefaultsFilePath()), Bytes(installed) + "tail");
    EXPECT_EQ(Write(mine), userCopy);
  });
  EXPECT_EQ(ReadFile(path), Bytes(installed) + "tail");
  EXPECT_EQ(ReadFile(userCopy), Bytes(mine) + "tail");  // what lay beyond record 1 came along
  EXPECT_EQ(DefaultsFilePath(), userCopy);
  fs::remove(userCopy);
  EXPECT_EQ(DefaultsFilePath(), path);
}

}  // namespace
}  // namespace bym::test
