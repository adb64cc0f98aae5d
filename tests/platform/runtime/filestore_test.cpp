#include "platform/runtime/filestore.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using bym::test::ErrorOf;

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(FileStore, WritesNewFilesAndReplacesOldOnesWhole) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  ReplaceFile(path, std::string(5000, 'x'));
  EXPECT_EQ(ReadWholeFile(path), std::string(5000, 'x'));
  // A shorter version leaves nothing of the longer one behind.
  ReplaceFile(path, std::string("ab\0c", 4));
  EXPECT_EQ(ReadWholeFile(path), std::string("ab\0c", 4));
  EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(FileStore, KeepsThePermissionsAndFollowsLinks) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  bym::test::WriteFile(path, "old");
  ::chmod(path.c_str(), 0640);
  ReplaceFile(path, "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const std::string link = folder + "/link.bym";
  fs::create_symlink(path, link);
  ReplaceFile(link, "through the link");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(path), "through the link");
}

TEST(FileStore, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  bym::test::WriteFile(path, "the good file");

  EXPECT_EQ(ErrorOf([&] { ReplaceFile(folder + "/missing/a.bym", "x"); }), errPathNotFound);
  fs::create_directory(folder + "/adir");
  EXPECT_EQ(ErrorOf([&] { ReplaceFile(folder + "/adir", "x"); }), errPathFileAccess);

  // A disk that fills up half way through the write.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limit{100, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, std::string(4000, 'y')); }), errDiskFull);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(bym::test::ReadFile(path), "the good file");
  EXPECT_EQ(EntriesIn(folder), 2u);  // a.bym and adir
}

TEST(FileStore, ReadingNamesWhatIsMissing) {
  const std::string folder = bym::test::MakeTempFolder("store");
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none.bym"); }), errFileNotFound);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none/none.bym"); }), errPathNotFound);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder); }), errPathFileAccess);
  // A pipe is refused instead of waited on.
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/pipe"); }), errPathFileAccess);
}

TEST(FileStore, ReadsOnlyTheStartWhenAskedTo) {
  const std::string path = bym::test::MakeTempFolder("store") + "/big";
  bym::test::WriteFile(path, std::string(200000, 'q'));
  EXPECT_EQ(ReadFileStart(path, 70001).size(), 70001u);
  EXPECT_EQ(ReadFileStart(path, 300000).size(), 200000u);
}

// Each kind of thing a file name can stand for, directly and through a link: only regular files
// are read, and nothing is waited on.
TEST(FileStore, OnlyRegularFilesAreRead) {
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
  // /dev/zero would never end.
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile("/dev/zero"); }), errPathFileAccess);
}

// A save killed half way leaves its hidden temporary file; the next save of the same file removes
// it, and leaves alone what is not one: another file's, one a save under way holds, the user's own.
TEST(FileStore, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  bym::test::WriteFile(path, "the good file");
  for (const std::string& file : {path, folder + "/b.bym"}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ReplaceFileWith(file, [](int fd) {
        WriteAll(fd, "half");
        ::raise(SIGKILL);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  ASSERT_EQ(left.size(), 3u);  // a.bym and the two leftovers
  EXPECT_EQ(bym::test::ReadFile(path), "the good file");

  // A save of a.bym under way in another process: its file is locked.
  const std::string live = folder + "/.a.bym.42.tmp";
  const int liveFd = ::open(live.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(liveFd, 0);
  ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
  bym::test::WriteFile(folder + "/.a.bym.notes.tmp", "the user's own");

  ReplaceFile(path, "new");
  EXPECT_EQ(bym::test::ReadFile(path), "new");
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(folder)) after.push_back(entry.path().filename().string());
  std::sort(after.begin(), after.end());
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], ".a.bym.42.tmp");
  EXPECT_EQ(after[1], ".a.bym.notes.tmp");
  EXPECT_TRUE(after[2].starts_with(".b.bym.") && after[2].ends_with(".tmp")) << after[2];
  EXPECT_EQ(after[3], "a.bym");
  ::close(liveFd);
}

// A starting file goes in where there is none and replaces only what a build put there; a user's
// file, and anything that is no regular file, stays as it is.
TEST(FileStore, AStartingFileNeverReplacesTheUsersOwn) {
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
