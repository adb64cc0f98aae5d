// Files kept beside the program (the error log, the defaults file): written there while the
// program's folder may be written, else in the user's data folder, whose copy is read first. The
// user's data folder without a home, and the end of a temporary folder made for one run.
#include "platform/runtime/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using bym::test::ErrorOf;
using bym::test::ReadFile;
using bym::test::WithReadOnlyFolder;

class ProgramFiles : public ::testing::Test {
protected:
  void SetUp() override {
    program = bym::test::MakeTempFolder("program");
    SetProgramFolderOverride(program);
    // Each test starts without a copy of its own in the user's data folder.
    name = "Kept" + std::to_string(++count) + ".BYM";
    besideProgram = program + "/" + name;
    userCopy = bym::test::ScratchFolder() + "/data/Baymora/" + name;
  }
  void TearDown() override { SetProgramFolderOverride({}); }

  std::string Write(const std::string& bytes) {
    return WriteProgramFile(name, [&](const std::string& path) { ReplaceFile(path, bytes); });
  }

  static inline int count = 0;
  std::string program, name, besideProgram, userCopy;
};

TEST_F(ProgramFiles, AWritableProgramFolderKeepsItsFile) {
  EXPECT_EQ(ProgramFileToRead(name), besideProgram);
  EXPECT_EQ(Write("one"), besideProgram);
  EXPECT_EQ(ReadFile(besideProgram), "one");
  EXPECT_FALSE(fs::exists(userCopy));
  EXPECT_EQ(ProgramFileToRead(name), besideProgram);
}

TEST_F(ProgramFiles, AReadOnlyProgramFolderSendsTheFileToTheUsersDataFolderWhichIsReadFirst) {
  bym::test::WriteFile(besideProgram, "installed");
  // Installed: neither the folder nor its files are the user's to write (a file the user may
  // write is written where it is, as in any folder its user may not write).
  bym::test::WithReadOnlyDisk(program, [&] {
    // The installed file is read while the user has none of their own.
    EXPECT_EQ(ProgramFileToRead(name), besideProgram);
    EXPECT_EQ(Write("mine"), userCopy);
  });
  EXPECT_EQ(ReadFile(besideProgram), "installed");
  EXPECT_EQ(ReadFile(userCopy), "mine");
  EXPECT_EQ(ProgramFileToRead(name), userCopy);
  // Once the user has a copy it stays theirs, also when the program's folder could be written.
  EXPECT_EQ(Write("mine again"), userCopy);
  EXPECT_EQ(ReadFile(userCopy), "mine again");
  EXPECT_EQ(ReadFile(besideProgram), "installed");
}

TEST_F(ProgramFiles, WhenNoPlaceTakesTheFileItsFailureIsRaised) {
  const std::string data = bym::test::ScratchFolder() + "/data/Baymora";
  fs::create_directories(data);
  WithReadOnlyFolder(program, [&] {
    WithReadOnlyFolder(data, [&] { EXPECT_EQ(ErrorOf([&] { Write("lost"); }), errPermissionDenied); });
  });
  EXPECT_FALSE(fs::exists(besideProgram));
  EXPECT_FALSE(fs::exists(userCopy));
}

// With neither XDG_DATA_HOME nor HOME, the data folder is the user's private temporary one, never
// a folder of a fixed name in the shared /tmp that another user could make first and fill.
TEST(UserDataFolderTest, WithoutAHomeItIsAPrivateFolderNotASharedOne) {
  const std::string tmp = std::getenv("TMPDIR");
  struct Restore {
    const std::string home = std::getenv("HOME"), data = std::getenv("XDG_DATA_HOME");
    ~Restore() {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
    }
  } restore;
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  const std::string folder = UserDataFolder();

  EXPECT_EQ(folder, tmp + "/baymora-" + std::to_string(getuid()) + "/Baymora");
  EXPECT_TRUE(fs::is_directory(folder));
  // The folder it sits in is this user's alone.
  EXPECT_EQ(fs::status(fs::path(folder).parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// At a normal end of the process that made a new folder, the files it kept there go; folders in
// it (a mail copy the mail program may still read) stay, and the folder with them. A process it
// forked ends without touching them. The run is a process of its own.
TEST(UserTempFolderTest, ANewFolderLosesItsFilesAtANormalEnd) {
  const std::string base = bym::test::MakeTempFolder("ends");
  const std::string taken = base + "/baymora-" + std::to_string(getuid());
  std::filesystem::create_directory(taken);
  chmod(taken.c_str(), 0777);
  const bym::test::TemporaryFolderCase c{"open to all", base, "", "", "", taken};
  for (const bool withMailCopy : {false, true}) {
    SCOPED_TRACE(withMailCopy ? "with a mail copy" : "with files only");
    const std::string told = base + "/folder.txt";
    bym::test::WithTemporaryFolderOf(c, [&] {
      const pid_t run = fork();
      if (run == 0) {
        const std::string folder = UserTempFolder();
        bym::test::WriteFile(folder + "/EXPORT.TMP", "record");
        bym::test::WriteFile(folder + "/Baymora.TMP", "");
        if (withMailCopy) {
          std::filesystem::create_directory(folder + "/mail-abc123");
          bym::test::WriteFile(folder + "/mail-abc123/plan.pdf", "%PDF-");
        }
        const pid_t helper = fork();
        if (helper == 0) std::exit(0);
        int status = 0;
        waitpid(helper, &status, 0);
        if (!std::filesystem::exists(folder + "/EXPORT.TMP")) _exit(1);
        bym::test::WriteFile(told, folder);
        std::exit(0);
      }
      int status = 0;
      waitpid(run, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0);
    });
    const std::string folder = bym::test::ReadFile(told);
    EXPECT_TRUE(bym::test::IsFolderOf(c, folder)) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder + "/EXPORT.TMP"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/Baymora.TMP"));
    EXPECT_EQ(std::filesystem::exists(folder + "/mail-abc123/plan.pdf"), withMailCopy);
    EXPECT_EQ(std::filesystem::exists(folder), withMailCopy);
    EXPECT_TRUE(std::filesystem::is_empty(taken));
  }
}

}  // namespace
}  // namespace plat
