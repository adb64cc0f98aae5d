#include "platform/runtime/startingfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/filereading.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// A starting file goes in where there is none and replaces only what a build put there; a user's
// file, and anything that is no regular file, stays as it is.
TEST(StartingFiles, AStartingFileNeverReplacesTheUsersOwn) {
  const std::string folder = bym::test::MakeTempFolder("starting");
  const std::string target = folder + "/CompTable.FIL", record = folder + "/installed";
  struct Case {
    const char* what;
    std::function<void()> before;  // what the folder holds
    StartingFile result;
    const char* after;  // the target's contents afterwards, or "" for no regular file
  };
  const Case cases[] = {
      {"nothing there", [] {}, StartingFile::Installed, "new"},
      {"the build's new file, no record", [&] { bym::test::WriteFile(target, "new"); }, StartingFile::Current, "new"},
      {"an earlier build's file",
       [&] {
         bym::test::WriteFile(target, "old");
         bym::test::WriteFile(record, "old");
       },
       StartingFile::Updated, "new"},
      {"the user's file",
       [&] {
         bym::test::WriteFile(target, "mine");
         bym::test::WriteFile(record, "old");
       },
       StartingFile::KeptOwn, "mine"},
      {"a file the build never put there", [&] { bym::test::WriteFile(target, "old"); }, StartingFile::KeptOwn, "old"},
      {"a folder", [&] { fs::create_directory(target); }, StartingFile::KeptOwn, ""},
      {"a link to nothing", [&] { fs::create_symlink(folder + "/gone", target); }, StartingFile::KeptOwn, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target);
    fs::remove(record);
    c.before();
    EXPECT_EQ(InstallStartingFile("new", target, record), c.result);
    if (*c.after) {
      EXPECT_EQ(bym::test::ReadFile(target), c.after);
    } else {
      EXPECT_FALSE(IsRegularFile(target));
    }
    if (c.result != StartingFile::KeptOwn) { EXPECT_EQ(bym::test::ReadFile(record), "new"); }
  }
}

}  // namespace
}  // namespace plat
