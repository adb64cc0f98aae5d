/*
 * Checks ReplaceFile, ReadWholeFile and ReadFileStart on real files in fresh temporary folders.
 * Replacing must leave either the whole new content or the old file, keep the file's permissions,
 * write through symbolic links and leave no temporary file, which EntriesIn checks by counting the
 * folder's entries. Failures come back as RuntimeError numbers, which ErrorOf turns into plain
 * integers so each case is one comparison.
 */
#include "platform/runtime/filestore.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Returns the number of the RuntimeError the body throws, or 0 when it throws none; other
// exceptions pass through.
int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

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
  // The shorter content holds a NUL byte, which must be written and read back as data.
  EXPECT_EQ(ReadWholeFile(path), std::string("ab\0c", 4));
  // A single entry means no temporary file was left beside the target.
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
  // Masking with 07777 compares only the permission bits, not the file type.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const std::string link = folder + "/link.bym";
  fs::create_symlink(path, link);
  ReplaceFile(link, "through the link");
  // The link stays a link, and its target gets the content.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(path), "through the link");
}

TEST(FileStore, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  bym::test::WriteFile(path, "the good file");

  EXPECT_EQ(ErrorOf([&] { ReplaceFile(folder + "/missing/a.bym", "x"); }), errPathNotFound);
  fs::create_directory(folder + "/adir");
  // A folder cannot be replaced as a file and gives errPathFileAccess.
  EXPECT_EQ(ErrorOf([&] { ReplaceFile(folder + "/adir", "x"); }), errPathFileAccess);

  // A disk that fills up half way through the write.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past this 100-byte size limit fails with an error instead of
  // ending the process, and the store reports it as errDiskFull.
  rlimit limit{100, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, std::string(4000, 'y')); }), errDiskFull);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // With the limit restored, the old content must still be whole.
  EXPECT_EQ(bym::test::ReadFile(path), "the good file");
  EXPECT_EQ(EntriesIn(folder), 2u);  // a.bym and adir
}

TEST(FileStore, ReadingNamesWhatIsMissing) {
  const std::string folder = bym::test::MakeTempFolder("store");
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none.bym"); }), errFileNotFound);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/none/none.bym"); }), errPathNotFound);
  // A folder read as a file gives errPathFileAccess, as a pipe does below.
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder); }), errPathFileAccess);
  // A pipe is refused instead of waited on.
  ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { ReadWholeFile(folder + "/pipe"); }), errPathFileAccess);
}

TEST(FileStore, ReadsOnlyTheStartWhenAskedTo) {
  const std::string path = bym::test::MakeTempFolder("store") + "/big";
  bym::test::WriteFile(path, std::string(200000, 'q'));
  // ReadFileStart stops at the asked count and returns the whole file when it is shorter.
  EXPECT_EQ(ReadFileStart(path, 70001).size(), 70001u);
  EXPECT_EQ(ReadFileStart(path, 300000).size(), 200000u);
}

}  // namespace
}  // namespace plat
