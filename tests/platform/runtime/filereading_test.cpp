#include "platform/runtime/filereading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <string>

#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using bym::test::ErrorOf;

TEST(FileReading, ReadingNamesWhatIsMissing) {
  const std::string folder = bym::test::MakeTempFolder("store");
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none.bym"); }), errFileNotFound);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none/none.bym"); }), errPathNotFound);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder); }), errPathFileAccess);
  // A pipe is refused instead of waited on.
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/pipe"); }), errPathFileAccess);
}

TEST(FileReading, ReadsOnlyTheStartWhenAskedTo) {
  const std::string path = bym::test::MakeTempFolder("store") + "/big";
  bym::test::WriteFile(path, std::string(200000, 'q'));
  EXPECT_EQ(ReadFileStart(path, 70001).size(), 70001u);
  EXPECT_EQ(ReadFileStart(path, 300000).size(), 200000u);
}

// Each kind of thing a file name can stand for, directly and through a link: only regular files
// are read, and nothing is waited on.
TEST(FileReading, OnlyRegularFilesAreRead) {
  const std::string folder = bym::test::MakeTempFolder("store");
  bym::test::WriteFile(folder + "/file", "text");
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  fs::create_directory(folder + "/dir");
  fs::create_symlink(folder + "/file", folder + "/link to file");
  fs::create_symlink(folder + "/pipe", folder + "/link to pipe");
  fs::create_symlink(folder + "/gone", folder + "/dangling link");
  struct Case {
    const char* name;
    bool regular;
    int error;  // of CheckRegularFile and ReadWholeFile
  };
  const Case cases[] = {
      {"file", true, 0},
      {"link to file", true, 0},
      {"pipe", false, errPathFileAccess},
      {"link to pipe", false, errPathFileAccess},
      {"dir", false, errPathFileAccess},
      {"dangling link", false, errFileNotFound},
      {"none", false, errFileNotFound},
      {"none/none", false, errPathNotFound},
  };
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.name;
    EXPECT_EQ(IsRegularFile(path), c.regular) << c.name;
    EXPECT_EQ(ErrorOf([&] { CheckRegularFile(path); }), c.error) << c.name;
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(path); }), c.error) << c.name;
  }
  // A device that would never end (one like /dev/zero), made here: only the superuser may.
  if (::mknod((folder + "/zeros").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0) {
    EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/zeros"); }), errPathFileAccess);
  }
}

}  // namespace
}  // namespace plat
