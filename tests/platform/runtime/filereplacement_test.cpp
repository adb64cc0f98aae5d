#include "platform/runtime/filereplacement.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/filereading.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/ownmark.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using bym::test::ErrorOf;
using bym::test::LockHolder;

size_t EntriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

// A save of `path` killed half way through its write, in a process of its own.
void KillASaveOf(const std::string& path) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplaceFileWith(path, [](int fd) {
      WriteAll(fd, "half");
      ::raise(SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(FileReplacement, WritesNewFilesAndReplacesOldOnesWhole) {
  const std::string folder = bym::test::MakeTempFolder("store");
  const std::string path = folder + "/a.bym";
  ReplaceFile(path, std::string(5000, 'x'));
  EXPECT_EQ(ReadWholeFile(path), std::string(5000, 'x'));
  // A shorter version leaves nothing of the longer one behind.
  ReplaceFile(path, std::string("ab\0c", 4));
  EXPECT_EQ(ReadWholeFile(path), std::string("ab\0c", 4));
  EXPECT_EQ(EntriesIn(folder), 1u);
}

TEST(FileReplacement, KeepsThePermissionsAndFollowsLinks) {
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

TEST(FileReplacement, FailuresLeaveTheOldFileAndNoTemporaryFile) {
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

// What a file name may stand for when it is written: only a regular file its user may write is
// replaced; a link is followed to the file it names, which is made when missing, and stays a
// link, unless the links lead round in a loop, which is said; anything else is refused and stays
// as it was. A device is a node made here (as root only); a read-only file is refused also for
// root (AReadOnlyFileIsRefusedAndKept).
TEST(FileReplacement, OnlyARegularFileItsUserMayWriteIsReplaced) {
  const std::string folder = bym::test::MakeTempFolder("targets");
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;                            // what the save names, in `folder`
    std::function<void(const std::string&)> make;  // what is there before, given the path
    int error;
    const char* told;      // in the error's description
    const char* written;   // the file that holds the new bytes afterwards, "" for none
  };
  const Case cases[] = {
      {"file.bym", [](const std::string& p) { bym::test::WriteFile(p, "old"); }, 0, "", "file.bym"},
      {"pipe.bym", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, errPathFileAccess,
       "pipe.bym\" is a pipe, not a file", ""},
      {"socket.bym", [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFSOCK | 0600, 0), 0); },
       errPathFileAccess, "socket.bym\" is a socket, not a file", ""},
      {"device.bym", [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0); },
       errPathFileAccess, "device.bym\" is a device, not a file", ""},
      {"folder.bym", [](const std::string& p) { fs::create_directory(p); }, errPathFileAccess,
       "folder.bym\" is a folder, not a file", ""},
      {"dangling.bym", [](const std::string& p) { fs::create_symlink("nowhere.bym", p); }, 0, "", "nowhere.bym"},
      {"chain.bym",
       [&](const std::string& p) {
         fs::create_directory(folder + "/sub");
         fs::create_symlink("sub/link.bym", p);
         fs::create_symlink("../made.bym", folder + "/sub/link.bym");
       },
       0, "", "made.bym"},
      {"to pipe.bym", [&](const std::string& p) { fs::create_symlink(folder + "/pipe.bym", p); }, errPathFileAccess,
       "pipe.bym\" is a pipe, not a file", ""},
      {"into nothing.bym", [](const std::string& p) { fs::create_symlink("no folder/x.bym", p); }, errPathNotFound, "",
       ""},
      {"loop.bym", [&](const std::string& p) { fs::create_symlink("loop.bym", p); }, errPathNotFound,
       "Path not found: the links of \"", ""},
      {"ring a.bym",
       [&](const std::string& p) {
         fs::create_symlink("ring b.bym", p);
         fs::create_symlink("ring a.bym", folder + "/ring b.bym");
       },
       errPathNotFound, "ring a.bym\" form a loop", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "device.bym" && !root) continue;  // mknod of a device needs root
    const std::string path = folder + "/" + c.name;
    c.make(path);
    const auto before = fs::symlink_status(path).type();
    RuntimeError failure(0, "");
    try {
      ReplaceFile(path, "new");
    } catch (const RuntimeError& e) {
      failure = e;
    }
    EXPECT_EQ(failure.number(), c.error);
    EXPECT_NE(failure.description().find(c.told), std::string::npos) << failure.description();
    EXPECT_EQ(fs::symlink_status(path).type(), before) << "a link stays a link, a pipe a pipe";
    if (*c.written) { EXPECT_EQ(bym::test::ReadFile(folder + "/" + c.written), "new"); }
  }
  // Nothing beside them: no temporary file, no file made for a refused name.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> expected{"chain.bym", "dangling.bym", "file.bym", "folder.bym", "into nothing.bym",
                                    "loop.bym", "made.bym", "nowhere.bym", "pipe.bym", "ring a.bym", "ring b.bym",
                                    "socket.bym", "sub", "to pipe.bym"};
  if (root) expected.insert(expected.begin() + 2, "device.bym");
  EXPECT_EQ(entries, expected);
}

// A file made read-only is refused as a write into it is, and stays as it was; the folder may be
// written all the while. Run as root (as the tests run), this is the superuser's own refusal.
TEST(FileReplacement, AReadOnlyFileIsRefusedAndKept) {
  const std::string folder = bym::test::MakeTempFolder("read-only");
  const std::string path = folder + "/kept.bym";
  bym::test::WriteFile(path, "the user's file");
  const std::string link = folder + "/link.bym";
  fs::create_symlink("kept.bym", link);
  for (const std::string& named : {path, link}) {
    SCOPED_TRACE(named);
    bym::test::WithReadOnlyFile(path, [&] {
      EXPECT_EQ(ErrorOf([&] { ReplaceFile(named, "new"); }), errPermissionDenied);
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0444u);
    });
    EXPECT_EQ(bym::test::ReadFile(path), "the user's file");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(EntriesIn(folder), 2u);
  }
}

// A file with no write bit for anyone is read-only for the superuser too, whatever its other
// bits; one write bit for anyone lets the superuser write it, and the file keeps its mode.
TEST(FileReplacement, NoWriteBitIsReadOnlyForTheSuperuserToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "the superuser's case";
  const std::string folder = bym::test::MakeTempFolder("modes");
  struct Case {
    mode_t mode;
    int error;
  };
  const Case cases[] = {{0444, errPermissionDenied}, {0400, errPermissionDenied}, {0555, errPermissionDenied},
                        {0004, errPermissionDenied}, {0000, errPermissionDenied}, {0200, 0},
                        {0020, 0},                   {0002, 0},                   {0464, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    const std::string path = folder + "/a.bym";
    bym::test::WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, "new"); }), c.error);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(bym::test::ReadFile(path), c.error ? "old" : "new");
    EXPECT_EQ(EntriesIn(folder), 1u);
    fs::remove(path);
  }
}

// What a save leaves of a file's owner, group, mode, name and contents, as `stat` tells.
struct Kept {
  uid_t owner;
  gid_t group;
  mode_t mode;
  ino_t inode;
};
Kept KeptOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_ino};
}

constexpr uid_t kThirdUser = 4244;  // the owner of a file the saver does not own: no account has it

// A save keeps the file's owner and group, as it keeps its mode: the superuser saving a user's
// file, and a user saving a file of theirs in a group they are in (in a process of its own, as
// that user). Both are replaced whole, as every file that can be so (a new file in its place).
TEST(FileReplacement, ASaveKeepsTheOwnerAndTheGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files away and act as a user";
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  struct Case {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool asUser;  // saved by kOtherUser (of kOtherGroup, a member of kSharedGroup), else by root
  };
  const Case cases[] = {
      {"a user's file saved by root", kOtherUser, kOtherGroup, 0640, false},
      {"a user's file in a shared group, saved by root", kOtherUser, kSharedGroup, 0664, false},
      {"the user's file in a group they are in", kOtherUser, kSharedGroup, 0664, true},
      {"the user's file of their own group", kOtherUser, kOtherGroup, 0600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("owners");
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // a shared folder
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const Kept before = KeptOf(path);
    const auto save = [&] { return ErrorOf([&] { ReplaceFile(path, "new contents"); }); };
    EXPECT_EQ(c.asUser ? bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, save) : save(), 0);
    const Kept after = KeptOf(path);
    EXPECT_EQ(after.owner, c.owner);
    EXPECT_EQ(after.group, c.group);
    EXPECT_EQ(after.mode, c.mode);
    EXPECT_NE(after.inode, before.inode) << "replaced by a new file";
    EXPECT_EQ(bym::test::ReadFile(path), "new contents");
    EXPECT_EQ(EntriesIn(folder), 1u);
  }
}

// A file that a new one cannot replace with its owner and group kept, or that has other names,
// is written in place: the same file, with its owner, group and mode, holds the new contents, and
// nothing is left beside it. A write that fails (the disk full half way, played by a file size
// limit) puts the old contents back, raises 61 "Disk full" and leaves nothing beside it either.
// The users' cases run as kOtherUser (of kOtherGroup, a member of kSharedGroup) in a process of
// their own; the one of two names as whoever runs the tests.
TEST(FileReplacement, AFileThatCannotBeReplacedIsWrittenInPlaceAndPutBackOnFailure) {
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool asUser;
    mode_t folderMode;
    uid_t owner;  // of the file: (uid_t)-1 for whoever runs the tests
    gid_t group;
    mode_t mode;
    bool twoNames;
  };
  const uid_t self = static_cast<uid_t>(-1);
  const Case cases[] = {
      {"a file with two names", false, 0755, self, static_cast<gid_t>(-1), 0644, true},
      {"another user's file the user may write, in the group they share", true, 0777, kThirdUser, kSharedGroup, 0664, false},
      {"another user's file open to all, in a shared folder with the sticky bit", true, 01777, kThirdUser, kThirdUser,
       0666, false},
      {"the user's file in a group they are not in", true, 0777, kOtherUser, kThirdUser, 0640, false},
  };
  const std::string oldContents(50, 'o');
  const std::string newContents(4000, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asUser && !root) continue;  // only the superuser can give files away and act as a user
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
      const std::string folder = bym::test::MakeTempFolder("in place");
      const std::string path = folder + "/g.bym";
      bym::test::WriteFile(path, oldContents);
      if (c.twoNames) ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0);
      if (c.owner != self) ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
      ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
      const Kept before = KeptOf(path);
      // The new contents fit in the temporary file; the limit comes before they go over the
      // file itself, and lets the copy of the old ones be made.
      const auto save = [&] {
        return ErrorOf([&] {
          FileReplacement replacement(path);
          replacement.Write(newContents);
          if (fails) {
            bym::test::WithFileSizeLimit(100, [&] { replacement.Commit(); });
          } else {
            replacement.Commit();
          }
        });
      };
      EXPECT_EQ(c.asUser ? bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, save) : save(),
                fails ? errDiskFull : 0);
      const Kept after = KeptOf(path);
      EXPECT_EQ(after.inode, before.inode) << "the same file";
      EXPECT_EQ(after.owner, before.owner);
      EXPECT_EQ(after.group, before.group);
      EXPECT_EQ(after.mode, before.mode);
      EXPECT_EQ(bym::test::ReadFile(path), fails ? oldContents : newContents);
      if (c.twoNames) { EXPECT_EQ(bym::test::ReadFile(folder + "/other name.bym"), bym::test::ReadFile(path)); }
      EXPECT_EQ(EntriesIn(folder), c.twoNames ? 2u : 1u) << "no temporary file, no copy of the old contents";
    }
  }
}

// A file written in place is copied first, so one its user may write but not read is refused
// with 70 "Permission denied", saying that it may not be read, and stays as it was: when the save
// begins, before the caller makes what it would write. kOtherUser saves another user's file.
TEST(FileReplacement, AFileThatMustBeWrittenInPlaceButCannotBeReadIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a file away and act as a user";
  using bym::test::kSharedGroup;
  struct Case {
    const char* what;
    gid_t folderGroup;
    mode_t folderMode;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {
      {"open to all to write, in a folder open to all", kThirdUser, 0777, kThirdUser, 0622},
      {"the group's to write, in a folder the group shares", kSharedGroup, 02775, kSharedGroup, 0220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("write only");
    ASSERT_EQ(::chown(folder.c_str(), kThirdUser, c.folderGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::chown(path.c_str(), kThirdUser, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const std::string told = folder + "/told";
    bym::test::WriteFile(told, "");
    ASSERT_EQ(::chmod(told.c_str(), 0666), 0);
    EXPECT_EQ(bym::test::RunAsUser(bym::test::kOtherUser, bym::test::kOtherGroup, {kSharedGroup}, [&] {
                try {
                  FileReplacement replacement(path);
                } catch (const RuntimeError& error) {
                  bym::test::WriteFile(told, error.description());
                  return error.number();
                }
                return 2;  // begun: refused too late, if at all
              }),
              errPermissionDenied);
    EXPECT_EQ(bym::test::ReadFile(told), "Permission denied: \"" + path + "\" may not be read, which its save needs");
    EXPECT_EQ(bym::test::ReadFile(path), "old contents");
    EXPECT_EQ(EntriesIn(folder), 2u);
  }
}

// The entries of `folder` whose names end in `ending`, sorted.
std::vector<std::string> EntriesEndingIn(const std::string& folder, const std::string& ending) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(ending)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a test's own steps in the writes in place of this process until it ends.
struct StepHook {
  explicit StepHook(std::function<void(InPlaceStep)> hook) { SetInPlaceStepHook(std::move(hook)); }
  ~StepHook() { SetInPlaceStepHook(nullptr); }
  StepHook(const StepHook&) = delete;
  StepHook& operator=(const StepHook&) = delete;
};

// The temporary file and the copy of the old contents, read while the save is under way, are
// never open to more users than the file: the temporary file (read by its descriptor while the
// caller writes) has mode 0600 unless it has the file's owner and group, and only then the
// file's mode; the copy a write in place takes (read as it has its ".bak" name) has the file's
// group where the saver may give it that, with the file's read bits, and else mode 0600. The
// users' cases run as kOtherUser (of kOtherGroup, a member of kSharedGroup), whose child process
// reports what differed (one bit for each).
TEST(FileReplacement, WhileASaveIsUnderWayItsFilesAreNoMoreOpenThanTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files away and act as a user";
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  struct Case {
    const char* what;
    bool asUser;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool twoNames;
    mode_t temporaryMode;
    bool inPlace;
    gid_t copyGroup;  // of the copy of the old contents, where the file is written in place
    mode_t copyMode;
  };
  const Case cases[] = {
      {"a file with two names, saved by root", false, 0, kSharedGroup, 0640, true, 0600, true, kSharedGroup, 0640},
      {"root's file in a shared group, replaced whole", false, 0, kSharedGroup, 0640, false, 0640, false, 0, 0},
      {"another user's file in the group the saver shares", true, kThirdUser, kSharedGroup, 0660, false, 0600, true,
       kSharedGroup, 0640},
      {"the saver's file in a group they are not in", true, kOtherUser, kThirdUser, 0640, false, 0600, true, kOtherGroup,
       0600},
      {"another user's file open to all", true, kThirdUser, kThirdUser, 0666, false, 0600, true, kOtherGroup, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("modes");
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, "old contents");
    if (c.twoNames) ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0);
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const auto save = [&] {
      int differed = 0;
      bool copySeen = false;
      StepHook hook([&](InPlaceStep step) {
        if (step != InPlaceStep::BackupTaken) return;
        const std::vector<std::string> copies = EntriesEndingIn(folder, ".bak");
        struct stat st {};
        copySeen = copies.size() == 1 && ::stat((folder + "/" + copies[0]).c_str(), &st) == 0;
        if (copySeen && st.st_gid != c.copyGroup) differed |= 2;
        if (copySeen && (st.st_mode & 07777) != c.copyMode) differed |= 4;
      });
      ReplaceFileWith(path, [&](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || (st.st_mode & 07777) != c.temporaryMode) differed |= 1;
        WriteAll(fd, "new contents");
      });
      if (copySeen != c.inPlace) differed |= 8;
      return differed;
    };
    EXPECT_EQ(c.asUser ? bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, save) : save(), 0);
    EXPECT_EQ(bym::test::ReadFile(path), "new contents");
    EXPECT_EQ(EntriesIn(folder), c.twoNames ? 2u : 1u);
  }
}

// Two writes in place of one file at once leave it whole with one of them: a write holds the file
// locked from the copy of its old contents to its end (another lock on it is refused meanwhile),
// and another one waits for it (a few seconds at most). Saves of different lengths started together, as a file of two
// names is saved by two programs at the same moment, leave all of one or all of the other.
TEST(FileReplacement, TwoWritesInPlaceOfOneFileAtOnceLeaveOneWhole) {
  const std::string folder = bym::test::MakeTempFolder("at once");
  const std::string path = folder + "/g.bym", other = folder + "/other name.bym";
  bym::test::WriteFile(path, "old contents");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);

  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t paused = ::fork();
  ASSERT_GE(paused, 0);
  if (paused == 0) {
    StepHook hook([&](InPlaceStep step) {
      char c = 'r';
      if (step != InPlaceStep::BackupTaken) return;
      if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
    });
    ::_exit(ErrorOf([&] { ReplaceFile(path, std::string(1000, 'P')); }));
  }
  ::close(ready[1]);
  ::close(go[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "the file is held while it is written";
  EXPECT_EQ(errno, EWOULDBLOCK);
  ::close(probe);
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(paused, &status, 0), paused);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(go[1]);
  EXPECT_EQ(bym::test::ReadFile(path), std::string(1000, 'P'));

  const std::string longer(8 << 20, 'A'), shorter(3 << 20, 'B');
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> savers;
    for (const std::string* contents : {&longer, &shorter}) {
      const pid_t saver = ::fork();
      ASSERT_GE(saver, 0);
      if (saver == 0) {
        ::close(start[1]);
        char none = 0;
        (void)::read(start[0], &none, 1);  // both go when the test closes its end
        ::_exit(ErrorOf([&] { ReplaceFile(attempt % 2 ? other : path, *contents); }));
      }
      savers.push_back(saver);
    }
    ::close(start[0]);
    ::close(start[1]);
    // On a slow disk the one that waits may find the other still writing after its few seconds,
    // and be refused: the file is whole either way.
    int saved = 0;
    for (const pid_t saver : savers) {
      ASSERT_EQ(::waitpid(saver, &status, 0), saver);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == errPermissionDenied) << WEXITSTATUS(status);
      saved += WEXITSTATUS(status) == 0;
    }
    EXPECT_GE(saved, 1);
    const std::string result = bym::test::ReadFile(path);
    EXPECT_TRUE(result == longer || result == shorter) << result.size() << " bytes, starting with " << result.front()
                                                      << " and ending with " << result.back();
    EXPECT_EQ(bym::test::ReadFile(other), result);
    EXPECT_EQ(EntriesIn(folder), 2u) << "no temporary file, no copy of the old contents";
  }
}

// The copy of the old contents has its ".bak" name only once it is whole: a save killed while
// it copied them leaves none (only a hidden temporary file, which the next save removes), one
// killed later leaves a whole copy, which LeftBackupsOf finds until a later save finishes; a save
// under way holds its copy, which is not said to be left.
TEST(FileReplacement, ACopyOfTheOldContentsIsNamedOnlyOnceWhole) {
  const std::string oldContents(300000, 'o'), newContents(200000, 'n');
  struct Case {
    const char* what;
    InPlaceStep killedAt;
    bool copyLeft;
    const std::string& contents;  // of the file afterwards
  };
  const Case cases[] = {
      {"killed when the old contents are copied", InPlaceStep::BackupCopied, false, oldContents},
      {"killed before the file is written", InPlaceStep::BackupTaken, true, oldContents},
      {"killed once the file is written", InPlaceStep::Written, true, newContents},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("killed");
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, oldContents);
    ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StepHook hook([&](InPlaceStep step) {
        if (step == c.killedAt) ::raise(SIGKILL);
      });
      ReplaceFile(path, newContents);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(bym::test::ReadFile(path), c.contents);
    const std::vector<std::string> copies = EntriesEndingIn(folder, ".bak");
    ASSERT_EQ(copies.size(), c.copyLeft ? 1u : 0u);
    if (c.copyLeft) {
      EXPECT_EQ(bym::test::ReadFile(folder + "/" + copies[0]), oldContents);
      EXPECT_EQ(LeftBackupsOf(path), std::vector<std::string>{folder + "/" + copies[0]});
    } else {
      EXPECT_EQ(EntriesEndingIn(folder, ".tmp").size(), 2u) << "the temporary file and the copy's";
      EXPECT_TRUE(LeftBackupsOf(path).empty());
    }
    ReplaceFile(path, "again");
    EXPECT_TRUE(EntriesEndingIn(folder, ".tmp").empty());
    EXPECT_TRUE(EntriesEndingIn(folder, ".bak").empty()) << "a later save that finished takes the copy away";
  }

  const std::string folder = bym::test::MakeTempFolder("under way");
  const std::string path = folder + "/g.bym";
  bym::test::WriteFile(path, oldContents);
  ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0);
  std::vector<std::string> seen = {"not looked"};
  {
    StepHook hook([&](InPlaceStep step) {
      if (step == InPlaceStep::BackupTaken) seen = LeftBackupsOf(path);
    });
    ReplaceFile(path, newContents);
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(LeftBackupsOf(path).empty());
  EXPECT_EQ(EntriesIn(folder), 2u);
}

// A write in place writes only the file checked when the save began: where another file, a
// second name of another file or a link took its name meanwhile, the save is refused and neither
// that file nor the checked one is written. A file that has gone takes the new contents as a new
// file does.
TEST(FileReplacement, AFileReplacedBetweenTheStartAndTheCommitIsNotWrittenThrough) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path, const std::string& folder)> replace;
    bool refused;
  };
  const Case cases[] = {
      {"another file renamed into its place",
       [](const std::string& path, const std::string& folder) {
         bym::test::WriteFile(folder + "/newer", "another file");
         ASSERT_EQ(::rename((folder + "/newer").c_str(), path.c_str()), 0);
       },
       true},
      {"a second name of another file",
       [](const std::string& path, const std::string& folder) {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(::link((folder + "/victim").c_str(), path.c_str()), 0);
       },
       true},
      {"a link to another file",
       [](const std::string& path, const std::string& folder) {
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(::symlink((folder + "/victim").c_str(), path.c_str()), 0);
       },
       true},
      {"nothing", [](const std::string& path, const std::string&) { ASSERT_EQ(::unlink(path.c_str()), 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("replaced");
    const std::string path = folder + "/g.bym", other = folder + "/other name.bym", victim = folder + "/victim";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);  // written in place
    bym::test::WriteFile(victim, "another user's contents");
    std::string refusal;
    try {
      FileReplacement replacement(path);
      replacement.Write("new contents");
      c.replace(path, folder);
      replacement.Commit();
    } catch (const RuntimeError& error) {
      refusal = std::to_string(error.number()) + " " + error.description();
    }
    EXPECT_EQ(refusal, c.refused ? "75 Path/File access error: \"" + path + "\" was replaced by another file while it was being saved" : "");
    EXPECT_EQ(bym::test::ReadFile(victim), "another user's contents");
    EXPECT_EQ(bym::test::ReadFile(other), "old contents");
    if (!c.refused) { EXPECT_EQ(bym::test::ReadFile(path), "new contents"); }
    EXPECT_TRUE(EntriesEndingIn(folder, ".tmp").empty());
    EXPECT_TRUE(EntriesEndingIn(folder, ".bak").empty());
  }
}

// A file its user may write in a folder they may not is written in place, with its temporary file
// and the copy of its old contents in the private temporary folder (the copy named by the file's
// device and inode), and nothing is left there or beside it: root's file with root's powers over
// files given up, and another user's file of a shared group in that user's folder, saved by
// kOtherUser (a member of kSharedGroup). Where the file may not be read either, it cannot be
// copied so: the refusal says so, and names the folder.
TEST(FileReplacement, AFileInAFolderItsUserMayNotWriteIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files away and act as a user";
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  struct Case {
    const char* what;
    bool asUser;
    uid_t owner;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {
      {"root's file, without root's powers", false, 0, 0, 0644},
      {"another user's file in a group the saver shares, in that user's folder", true, kThirdUser, kSharedGroup, 0664},
  };
  const std::string sharedTemporary = bym::test::MakeTempFolder("shared tmp");
  ASSERT_EQ(::chmod(sharedTemporary.c_str(), 01777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("not writable");
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const Kept before = KeptOf(path);
    const auto save = [&] {
      if (c.asUser) ::setenv("TMPDIR", sharedTemporary.c_str(), 1);
      const std::string privateFolder = UserTempFolder();
      const std::string copyStart = "g.bym.~bym";
      int differed = 0;
      StepHook hook([&](InPlaceStep step) {
        if (step != InPlaceStep::BackupTaken) return;
        const std::vector<std::string> copies = EntriesEndingIn(privateFolder, ".bak");
        if (copies.size() != 1 || !copies[0].starts_with(copyStart)) differed |= 1;
        if (EntriesEndingIn(privateFolder, ".tmp").size() != 1) differed |= 2;
      });
      differed |= ErrorOf([&] { ReplaceFile(path, "new contents"); }) != 0 ? 4 : 0;
      if (!EntriesEndingIn(privateFolder, ".bak").empty() || !EntriesEndingIn(privateFolder, ".tmp").empty()) differed |= 8;
      return differed;
    };
    int differed = -1;
    if (c.asUser) {
      differed = bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, save);
    } else {
      bym::test::WithReadOnlyFolder(folder, [&] { differed = save(); });
    }
    EXPECT_EQ(differed, 0);
    const Kept after = KeptOf(path);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(bym::test::ReadFile(path), "new contents");
    EXPECT_EQ(EntriesIn(folder), 1u);
  }

  const std::string folder = bym::test::MakeTempFolder("not writable");
  const std::string path = folder + "/g.bym";
  bym::test::WriteFile(path, "old contents");
  std::string refusal;
  bym::test::WithReadOnlyFolder(folder, [&] {
    bym::test::WithModeHeeded(path, 0200, [&] {
      try {
        FileReplacement replacement(path);
      } catch (const RuntimeError& error) {
        refusal = std::to_string(error.number()) + " " + error.description();
      }
    });
  });
  EXPECT_EQ(refusal, "70 Permission denied: \"" + path + "\" may not be read, which its save needs, as its folder \"" + folder +
                         "\" may not be written");
  EXPECT_EQ(bym::test::ReadFile(path), "old contents");
  EXPECT_EQ(EntriesIn(folder), 1u);
}

// Where a write in place fails and even its old contents cannot be put back, the error says that
// the file may be incomplete and names the copy of the old contents, which stays whole; the next
// opening finds it.
TEST(FileReplacement, WhereTheOldContentsCannotBePutBackTheErrorNamesTheirCopy) {
  const std::string folder = bym::test::MakeTempFolder("not put back");
  const std::string path = folder + "/g.bym";
  bym::test::WriteFile(path, "old contents");
  ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0);
  StepHook hook([](InPlaceStep step) {
    if (step == InPlaceStep::Written) Raise(errDiskFull);
    if (step == InPlaceStep::PuttingBack) Raise(errDeviceIO);
  });
  std::string description, copy;
  int number = 0;
  try {
    ReplaceFile(path, "new contents");
  } catch (const IncompleteFileError& error) {
    number = error.number();
    description = error.description();
    copy = error.backup();
  }
  EXPECT_EQ(number, errDiskFull);
  const std::vector<std::string> copies = EntriesEndingIn(folder, ".bak");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copy, folder + "/" + copies[0]);
  EXPECT_EQ(description, "Disk full; \"" + path + "\" may be incomplete: its contents from before the save are in \"" + copy + "\"");
  EXPECT_EQ(bym::test::ReadFile(copy), "old contents");
  EXPECT_EQ(LeftBackupsOf(path), std::vector<std::string>{copy});
}

// A write in place that waits `wait` for another program's lock, while it lasts.
struct LockWait {
  explicit LockWait(std::chrono::milliseconds wait) : before(SetInPlaceLockWait(wait)) {}
  ~LockWait() { SetInPlaceLockWait(before); }
  std::chrono::milliseconds before;
};

// The number and description of the run-time error `body` raises, "" for none.
std::string RefusalOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& error) {
    return std::to_string(error.number()) + " " + error.description();
  }
  return {};
}

// A save held up by another program's lock on the file waits a few seconds at most: then it is
// refused, naming the file and saying that another program uses it, and the file stays as it was,
// with nothing beside it. Once the lock is gone, the same save (Retry) goes through. The reader's
// case waits as long as the program does.
TEST(FileReplacement, ASaveThatAnotherProgramsLockHoldsUpIsRefusedWithinSeconds) {
  struct Case {
    const char* what;
    int lock;
    bool programsWait;
  };
  const Case cases[] = {
      {"a reader's shared lock, for as long as the program waits", LOCK_SH, true},
      {"another program's exclusive lock", LOCK_EX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("held up");
    const std::string path = folder + "/g.bym", other = folder + "/other name.bym";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);  // written in place
    const Kept before = KeptOf(path);
    LockHolder holder(path, c.lock);
    ASSERT_TRUE(holder.held());
    {
      std::optional<LockWait> wait;
      if (!c.programsWait) wait.emplace(std::chrono::milliseconds(200));
      EXPECT_EQ(RefusalOf([&] { ReplaceFile(path, "new contents"); }),
                "70 Permission denied: \"" + path + "\" is in use by another program");
    }
    EXPECT_EQ(KeptOf(path).inode, before.inode);
    EXPECT_EQ(bym::test::ReadFile(path), "old contents");
    EXPECT_EQ(EntriesIn(folder), 2u) << "no temporary file, no copy of the old contents";
    holder.LetGo();
    EXPECT_EQ(RefusalOf([&] { ReplaceFile(path, "new contents"); }), "");
    EXPECT_EQ(bym::test::ReadFile(other), "new contents");
  }
}

// A save writes in place only the file its name still leads to once it holds the file's lock
// (which it may have waited for), and it is done only where the name still leads there once the
// file is written: where another save renamed a new file into its place meanwhile, or the file
// was removed once it was written, it is refused, and the file it held gets its old contents back
// (its other name shows them). A file removed before the lock is taken is written new, with the
// mode a new file gets.
TEST(FileReplacement, AFileReplacedWhileItsSaveWaitsOrWritesIsNotWrittenThrough) {
  struct Case {
    const char* what;
    InPlaceStep at;
    bool removed;  // else another file is renamed into its place
    bool readerHolds;
    const char* refusal;  // after the path; "" for a save that goes through
  };
  const Case cases[] = {
      {"another file renamed into its place before the save has the lock a reader held", InPlaceStep::Opened, false,
       true, "\" was replaced by another file while it was being saved"},
      {"another file renamed into its place once the save has written", InPlaceStep::Written, false, false,
       "\" was replaced by another file while it was being saved"},
      {"the file removed before the save has the lock a reader held", InPlaceStep::Opened, true, true, ""},
      {"the file removed once the save has written", InPlaceStep::Written, true, false,
       "\" was removed while it was being saved"},
  };
  const mode_t umaskBefore = ::umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("replaced while saved");
    const std::string path = folder + "/g.bym", other = folder + "/other name.bym";
    bym::test::WriteFile(path, "old contents");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);  // written in place
    std::optional<LockHolder> holder;
    if (c.readerHolds) {
      holder.emplace(path, LOCK_SH);
      ASSERT_TRUE(holder->held());
    }
    StepHook hook([&](InPlaceStep step) {
      if (step != c.at) return;
      if (c.removed) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
      } else {
        bym::test::WriteFile(folder + "/newer", "another save's contents");
        ASSERT_EQ(::rename((folder + "/newer").c_str(), path.c_str()), 0);
      }
      if (holder) holder->LetGo();
    });
    const std::string refusal = RefusalOf([&] { ReplaceFile(path, "new contents"); });
    EXPECT_EQ(refusal, *c.refusal ? "75 Path/File access error: \"" + path + c.refusal : "");
    EXPECT_EQ(bym::test::ReadFile(other), "old contents");
    if (!c.removed) { EXPECT_EQ(bym::test::ReadFile(path), "another save's contents"); }
    if (c.removed && !*c.refusal) {
      EXPECT_EQ(bym::test::ReadFile(path), "new contents");
      EXPECT_EQ(KeptOf(path).mode, 0640u) << "a new file's mode under the umask 027";
    }
    EXPECT_TRUE(EntriesEndingIn(folder, ".tmp").empty());
    EXPECT_TRUE(EntriesEndingIn(folder, ".bak").empty());
  }
  ::umask(umaskBefore);
}

// The copy a killed save left is told on every opening until a later save of the file finishes,
// and not after: a save refused meanwhile has not finished. The save that finishes removes the
// copy, wherever it is: beside the file, or in the private temporary folder for a file whose
// folder may not be written; and whether it writes the file in place or replaces it whole.
TEST(FileReplacement, ACopyIsToldUntilALaterSaveOfTheFileFinishes) {
  struct Case {
    const char* what;
    bool folderReadOnly;
    bool nextReplacesWhole;
  };
  const Case cases[] = {
      {"beside the file, the next save in place", false, false},
      {"beside the file, the next save replacing it whole", false, true},
      {"in the private temporary folder", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("told until saved");
    const std::string path = folder + "/g.bym", other = folder + "/other name.bym";
    bym::test::WriteFile(path, "old contents");
    if (!c.folderReadOnly) { ASSERT_EQ(::link(path.c_str(), other.c_str()), 0); }
    const auto save = [&](const std::function<void()>& body) {
      if (c.folderReadOnly) {
        bym::test::WithReadOnlyFolder(folder, body);
      } else {
        body();
      }
    };
    EXPECT_EQ(bym::test::RunInChild([&] {
                StepHook hook([](InPlaceStep step) {
                  if (step == InPlaceStep::BackupTaken) ::raise(SIGKILL);
                });
                save([&] { ReplaceFile(path, "killed"); });
                return 0;
              }),
              -1);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // as the killed save's test left it
    const std::vector<std::string> copies = LeftBackupsOf(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(bym::test::ReadFile(copies[0]), "old contents");
    {
      LockHolder holder(path, LOCK_SH);
      LockWait wait(std::chrono::milliseconds(100));
      save([&] { EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, "refused"); }), errPermissionDenied); });
    }
    EXPECT_EQ(LeftBackupsOf(path), copies) << "told again";
    if (c.nextReplacesWhole) { ASSERT_EQ(::unlink(other.c_str()), 0); }
    const ino_t inode = KeptOf(path).inode;
    save([&] { EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, "finished"); }), 0); });
    EXPECT_EQ(KeptOf(path).inode != inode, c.nextReplacesWhole);
    EXPECT_EQ(bym::test::ReadFile(path), "finished");
    EXPECT_TRUE(LeftBackupsOf(path).empty());
    EXPECT_FALSE(fs::exists(copies[0]));
  }
}

// Where the user's usual temporary folder is taken (here by a file of that name), a run gets a
// folder of its own, which loses its files at the run's end and which the next run never finds.
// The copy of a file's old contents is kept elsewhere, in the user's data folder: the next run
// (here the test, after the saving process ended) finds the copy of a killed save and of a save
// whose old contents could not be put back, and the end of that run left it whole.
TEST(FileReplacement, ACopyKeptWhileTheUsualTemporaryFolderIsTakenIsFoundByTheNextRun) {
  struct Case {
    const char* what;
    bool killed;  // else its old contents cannot be put back
  };
  const Case cases[] = {{"a save killed once its copy is taken", true},
                        {"a save whose old contents could not be put back", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = bym::test::MakeTempFolder("taken");
    bym::test::WriteFile(base + "/baymora-" + std::to_string(::getuid()), "not a folder");
    const std::string folder = bym::test::MakeTempFolder("saved");
    const std::string path = folder + "/g.bym", told = bym::test::MakeTempFolder("told") + "/copy";
    bym::test::WriteFile(path, "old contents");
    const std::string tmpdir = std::getenv("TMPDIR");
    ::setenv("TMPDIR", base.c_str(), 1);
    const pid_t run = ::fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
      StepHook hook([&](InPlaceStep step) {
        if (c.killed && step == InPlaceStep::BackupTaken) ::raise(SIGKILL);
        if (step == InPlaceStep::Written) Raise(errDiskFull);
        if (step == InPlaceStep::PuttingBack) Raise(errDeviceIO);
      });
      bym::test::WithReadOnlyFolder(folder, [&] {
        try {
          ReplaceFile(path, "new contents");
        } catch (const IncompleteFileError& error) {
          bym::test::WriteFile(told, error.backup());
        }
      });
      std::exit(0);  // a normal end, which empties the folder made for this run
    }
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_EQ(c.killed, WIFSIGNALED(status));
    const std::vector<std::string> copies = LeftBackupsOf(path);
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fs::path(copies[0]).parent_path().string(), std::string(std::getenv("XDG_DATA_HOME")) + "/Baymora/Save copies");
    EXPECT_EQ(bym::test::ReadFile(copies[0]), "old contents");
    if (!c.killed) { EXPECT_EQ(bym::test::ReadFile(told), copies[0]); }
  }
}

// Looking for the copies that unfinished saves left makes nothing: no temporary folder, no data
// folder.
TEST(FileReplacement, LookingForCopiesMakesNoFolder) {
  const std::string base = bym::test::MakeTempFolder("looked at");
  const std::string data = base + "/data";
  const std::string tmpdir = std::getenv("TMPDIR"), dataHome = std::getenv("XDG_DATA_HOME");
  ::setenv("TMPDIR", base.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string path = base + "/g.bym";
  bym::test::WriteFile(path, "contents");
  const std::string before = bym::test::FolderState(base);
  EXPECT_TRUE(LeftBackupsOf(path).empty());
  EXPECT_EQ(bym::test::FolderState(base), before);
  ::setenv("TMPDIR", tmpdir.c_str(), 1);
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
}

constexpr uid_t kFourthUser = 4245;  // whom the folder's default ACL lets in
constexpr uid_t kFifthUser = 4246;   // whom a file's own ACL lets read it

// Whether `uid` (of no group but its own) may open `path` for reading: 0, or the error.
int ReadRefusalFor(uid_t uid, const std::string& path) {
  return bym::test::RunAsUser(uid, uid, {}, [&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? 1 : 2;
    ::close(fd);
    return 0;
  });
}

// The access ACL of `path` as getfacl prints it, without the header.
std::string AclOf(const std::string& path) {
  return bym::test::RunTool({"getfacl", "--omit-header", "--absolute-names", path}).out;
}

// A save gives its new file and the copy of the old contents the file's own access ACL (or none
// where it has none), whatever the folder's default ACL gives a new file. The folder's default
// lets kFourthUser in; the file (of kSharedGroup, mode 0660) does not: kFourthUser may read neither
// the new file nor, while a write in place is under way (here killed then), the copy or the
// temporary file. Whom the file's own ACL lets read it reads them. A member of kSharedGroup
// (kOtherUser) writes another user's file in place.
TEST(FileReplacement, ASaveGivesItsFilesTheFilesAclNotTheFoldersDefault) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files away and act as users";
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  struct Case {
    const char* what;
    bool asUser;
    uid_t owner;
    const char* acl;  // the file's own, for setfacl -m; "" for none
    bool twoNames;
    bool inPlace;
  };
  const Case cases[] = {
      {"root's file without an ACL, replaced whole", false, 0, "", false, false},
      {"root's file with an ACL of its own, replaced whole", false, 0, "u:4246:r", false, false},
      {"a file with two names, written in place", false, 0, "", true, true},
      {"another user's file, written in place by a member of its group", true, kThirdUser, "", false, true},
      {"another user's file with an ACL of its own, written in place", true, kThirdUser, "u:4246:rw", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("default acl");
    ASSERT_EQ(::chown(folder.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    ASSERT_EQ(bym::test::RunTool({"setfacl", "-d", "-m", "u:4245:rw", folder}).exitCode, 0);
    const std::string path = folder + "/g.bym";
    bym::test::WriteFile(path, "old contents");
    if (c.twoNames) { ASSERT_EQ(::link(path.c_str(), (folder + "/other name.bym").c_str()), 0); }
    ASSERT_EQ(::chown(path.c_str(), c.owner, kSharedGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    ASSERT_EQ(bym::test::RunTool({"setfacl", "-b", path}).exitCode, 0);  // what the folder's default gave it
    if (*c.acl) { ASSERT_EQ(bym::test::RunTool({"setfacl", "-m", c.acl, path}).exitCode, 0); }
    const std::string acl = AclOf(path);
    ASSERT_EQ(acl.find("user:4245"), std::string::npos) << acl;
    const auto save = [&] {
      StepHook hook([&](InPlaceStep step) {
        if (step == InPlaceStep::BackupTaken) ::raise(SIGKILL);
      });
      ReplaceFile(path, "new contents");
      return 0;
    };
    const int saved = c.asUser ? bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, save) : bym::test::RunInChild(save);
    EXPECT_EQ(saved, c.inPlace ? -1 : 0) << "killed once the copy is taken, where there is one";
    if (!c.inPlace) {
      EXPECT_EQ(AclOf(path), acl);
      EXPECT_EQ(bym::test::ReadFile(path), "new contents");
    }
    std::vector<std::string> made;
    for (const char* ending : {".bak", ".tmp"})
      for (const std::string& name : EntriesEndingIn(folder, ending)) made.push_back(folder + "/" + name);
    EXPECT_EQ(made.size(), c.inPlace ? 2u : 0u);
    made.push_back(path);
    for (const std::string& file : made) {
      SCOPED_TRACE(file);
      EXPECT_EQ(ReadRefusalFor(kFourthUser, file), 1);
      if (*c.acl && file.ends_with(".tmp")) { EXPECT_EQ(ReadRefusalFor(kFifthUser, file), 1) << "the saver's alone"; }
      if (*c.acl && !file.ends_with(".tmp")) { EXPECT_EQ(ReadRefusalFor(kFifthUser, file), 0); }
    }
  }
}

// A save of a file whose folder may not be written keeps its temporary file and its copy in the
// private temporary folder; where that folder's disk has no room or no free inodes, the refusal
// names that folder and says that it is full, not the file's own folder nor its disk. The folder
// is a small disk of its own (a tmpfs mounted in a mount namespace of the test's child process).
TEST(FileReplacement, AFullTemporaryFolderIsNamedAsFull) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to mount a small disk";
  struct Case {
    const char* what;
    const char* options;
    bool inodes;  // filled with empty files, else with one large one
  };
  const Case cases[] = {{"no room", "size=256k,mode=0755", false}, {"no free inodes", "nr_inodes=64,mode=0755", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string small = bym::test::MakeTempFolder("small disk");
    const std::string folder = bym::test::MakeTempFolder("read-only folder");
    const std::string path = folder + "/g.bym", told = folder + "/told";
    bym::test::WriteFile(path, "old contents");
    const int result = bym::test::OnADiskOfItsOwn(small, {.options = c.options}, [] {}, [&] {
      ::setenv("TMPDIR", small.c_str(), 1);
      const std::string temporary = LastingTempFolder();
      for (int n = 0;; ++n) {
        const int fd = ::open((temporary + "/filler" + std::to_string(n)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) break;
        const std::string block(65536, 'f');
        bool full = false;
        while (!c.inodes && !full) full = ::write(fd, block.data(), block.size()) <= 0;
        ::close(fd);
        if (full) break;
      }
      const std::string refusal = RefusalOf([&] {
        bym::test::WithReadOnlyFolder(folder, [&] { ReplaceFile(path, std::string(100000, 'n')); });
      });
      bym::test::WriteFile(told, refusal);
      return refusal == "61 Disk full: the temporary folder \"" + temporary + "\" is full (the save needs room there, as the folder \"" +
                            folder + "\" may not be written)"
                 ? 0
                 : 1;
    });
    if (result == bym::test::kNoDisk) GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(result, 0) << bym::test::ReadFile(told);
    EXPECT_EQ(bym::test::ReadFile(path), "old contents");
  }
}

// Every name a folder takes (up to 255 bytes) can be written, also where the temporary file's
// name would pass that length, and the leftover of a killed save of such a name is cleaned up by
// the next save. A name of 256 bytes is refused, as the system refuses it.
TEST(FileReplacement, EveryNameTheSystemAllowsCanBeWritten) {
  const std::string e = "\xC3\xA9";  // a character of two bytes
  struct Case {
    const char* what;
    std::string name;
    int error;
  };
  const Case cases[] = {
      {"240 bytes", std::string(236, 'a') + ".bym", 0},
      {"241 bytes", std::string(237, 'a') + ".bym", 0},
      {"255 bytes", std::string(251, 'a') + ".bym", 0},
      {"255 bytes, two-byte characters across the cut", std::string(1, 'a') + [&] {
         std::string s;
         for (int k = 0; k < 125; ++k) s += e;
         return s;
       }() + ".bym", 0},
      {"256 bytes", std::string(252, 'a') + ".bym", errPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = bym::test::MakeTempFolder("long");
    const std::string path = folder + "/" + c.name;
    EXPECT_EQ(ErrorOf([&] { ReplaceFile(path, "first"); }), c.error);
    if (c.error) {
      EXPECT_EQ(EntriesIn(folder), 0u);
      continue;
    }
    EXPECT_EQ(bym::test::ReadFile(path), "first");
    KillASaveOf(path);
    ASSERT_EQ(EntriesIn(folder), 2u) << "the killed save's leftover";
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name == c.name) continue;
      // "." + the name, cut short between two characters + "." + digits + ".tmp"
      EXPECT_LE(name.size(), 255u);
      const std::string stem = name.substr(1, name.rfind('.', name.size() - 5) - 1);
      EXPECT_TRUE(c.name.starts_with(stem)) << name;
      EXPECT_NE(static_cast<unsigned char>(stem.back()), 0xC3u) << "no half of a character";
    }
    ReplaceFile(path, "second");
    EXPECT_EQ(bym::test::ReadFile(path), "second");
    EXPECT_EQ(EntriesIn(folder), 1u) << "the leftover is gone";
  }
}

// What `folder` holds: each entry's name and contents.
std::map<std::string, std::string> ContentsOf(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = entry.is_regular_file() ? bym::test::ReadFile(entry.path().string()) : "";
  }
  return contents;
}

// A copy of the file `from` at `to` with its extended attributes, as `cp -a` or a backup program
// makes one.
void CopyWithAttributes(const std::string& from, const std::string& to) {
  bym::test::WriteFile(to, bym::test::ReadFile(from));
  std::string names(4096, '\0');
  const ssize_t size = ::listxattr(from.c_str(), names.data(), names.size());
  ASSERT_GE(size, 0);
  for (size_t at = 0; at < static_cast<size_t>(size); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    std::string value(65536, '\0');
    const ssize_t length = ::getxattr(from.c_str(), name, value.data(), value.size());
    ASSERT_GE(length, 0) << name;
    ASSERT_EQ(::setxattr(to.c_str(), name, value.data(), static_cast<size_t>(length), 0), 0) << name;
  }
}

// A save, an export or a report touches only the temporary files and copies the program made
// for the file it writes. A user's own files beside it, of every shape of name the program's
// own have (by hand, "f.bym.20240101.bak", or a copy of one of the program's copies with its
// attributes), are never told as copies nor removed; the program's own are: the temporary file
// and the copy a killed save left are told until the next save that finishes, which removes
// them, and the temporary file of a save still under way stays. The same beside an output that
// is made new.
TEST(FileReplacement, ASaveTouchesOnlyTheFilesItMade) {
  const std::string folder = bym::test::MakeTempFolder("own files");
  const std::string path = folder + "/f.bym";
  bym::test::WriteFile(path, "the good file");
  const std::string copy = bym::test::LeaveACopyOfTheOldContents(path);
  ASSERT_FALSE(copy.empty());
  const std::vector<std::string> killedTemporaries = EntriesEndingIn(folder, ".tmp");
  ASSERT_EQ(killedTemporaries.size(), 1u) << "the temporary file of the killed save";
  EXPECT_EQ(bym::test::ReadFile(path), "the good file");

  const std::map<std::string, std::string> users = {
      {"f.bym.20240101.bak", "a dated copy"},
      {"f.bym.1.bak", "the first copy"},
      {"f.bym.2024.bak", "last year's"},
      {".f.bym.123.tmp", "hidden"},
      {".f.bym.notes.tmp", "notes"},
      {"f.bym.~bym0123456789ab.bak", "of the program's shape exactly"},
      {".f.bym.~bym0123456789ab.tmp", "hidden, of the program's shape exactly"},
      {"out.pdf.5.bak", "beside an output yet to be made"},
      {".out.pdf.5.tmp", "hidden, beside an output yet to be made"},
      {"out.pdf.~bymfedcba987654.bak", "of the program's shape, beside an output yet to be made"},
  };
  for (const auto& [name, contents] : users) bym::test::WriteFile(folder + "/" + name, contents);
  // A copy of the program's copy, kept by the user under a name of the same shape.
  const std::string copyOfTheCopy = folder + "/f.bym.~bym00000000aaaa.bak";
  CopyWithAttributes(copy, copyOfTheCopy);
  std::map<std::string, std::string> kept = users;
  kept["f.bym.~bym00000000aaaa.bak"] = "the good file";

  EXPECT_EQ(LeftBackupsOf(path), std::vector<std::string>{copy}) << "only the program's own copy is told";
  {
    // Another save of the file under way: its temporary file is held, and stays.
    const std::vector<std::string> before = EntriesEndingIn(folder, ".tmp");
    FileReplacement underWay(path);
    std::vector<std::string> held;
    for (const std::string& name : EntriesEndingIn(folder, ".tmp")) {
      if (std::find(before.begin(), before.end(), name) == before.end()) held.push_back(folder + "/" + name);
    }
    ASSERT_EQ(held.size(), 1u);
    // The first save written in place (the file has a second name), then one that replaces it.
    ASSERT_EQ(::link(path.c_str(), (folder + "/second name").c_str()), 0);
    ReplaceFile(path, "saved in place");
    EXPECT_TRUE(fs::exists(held[0])) << "a save under way keeps its temporary file";
    ASSERT_EQ(::unlink((folder + "/second name").c_str()), 0);
    ReplaceFile(path, "saved");
    for (const std::string& temporary : killedTemporaries) EXPECT_FALSE(fs::exists(folder + "/" + temporary)) << temporary;
  }
  ReplaceFile(folder + "/out.pdf", "an export");

  std::map<std::string, std::string> expected = kept;
  expected["f.bym"] = "saved";
  expected["out.pdf"] = "an export";
  EXPECT_EQ(ContentsOf(folder), expected);
  EXPECT_TRUE(LeftBackupsOf(path).empty());
  EXPECT_TRUE(LeftBackupsOf(folder + "/out.pdf").empty());
}

// Two files whose long names begin alike (they share their first 240 bytes, more than the
// program keeps of a name in its own files' names) share no leftovers: the copy and the temporary
// file that killed saves of the one left are told for it alone and go with its own next save,
// not with the other's.
TEST(FileReplacement, ACopyBelongsToOneFile) {
  const std::string folder = bym::test::MakeTempFolder("long names");
  const std::string shared(240, 'x');
  const std::string one = folder + "/" + shared + std::string(11, 'a') + ".bym";
  const std::string other = folder + "/" + shared + std::string(11, 'b') + ".bym";
  ASSERT_EQ(fs::path(one).filename().string().size(), 255u);
  bym::test::WriteFile(one, "one");
  bym::test::WriteFile(other, "other");
  const std::string copy = bym::test::LeaveACopyOfTheOldContents(one);
  ASSERT_FALSE(copy.empty());
  const size_t entries = EntriesIn(folder);
  ASSERT_EQ(entries, 4u) << "both files, the copy and the killed save's temporary file";

  EXPECT_TRUE(LeftBackupsOf(other).empty());
  ReplaceFile(other, "other saved");
  EXPECT_EQ(EntriesIn(folder), entries) << "the other file's save took nothing of the one's";
  EXPECT_EQ(LeftBackupsOf(one), std::vector<std::string>{copy});

  ReplaceFile(one, "one saved");
  EXPECT_EQ(EntriesIn(folder), 2u);
  EXPECT_EQ(bym::test::ReadFile(one), "one saved");
  EXPECT_EQ(bym::test::ReadFile(other), "other saved");
}

// A user's save of a file in a folder they may not write keeps its copy in their own private
// temporary folder. Once the file's owner has saved it whole (by rename: a new file, of another
// inode), that copy is still of the file: the user's next opening tells it, by the file's path,
// and their next save that finishes removes it. The user is kOtherUser of kSharedGroup, the file
// kThirdUser's of that group, in kThirdUser's folder; the owner's save is the superuser's.
TEST(FileReplacement, APrivateCopyOutlivesTheOwnersSaveByRename) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files away and act as a user";
  using bym::test::kOtherGroup, bym::test::kOtherUser, bym::test::kSharedGroup;
  const std::string sharedTemporary = bym::test::MakeTempFolder("shared tmp");
  ASSERT_EQ(::chmod(sharedTemporary.c_str(), 01777), 0);
  const std::string folder = bym::test::MakeTempFolder("owner's folder");
  const std::string path = folder + "/g.bym";
  bym::test::WriteFile(path, "old contents");
  ASSERT_EQ(::chown(path.c_str(), kThirdUser, kSharedGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  ASSERT_EQ(::chown(folder.c_str(), kThirdUser, kThirdUser), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const auto asTheUser = [&](const std::function<int()>& body) {
    return bym::test::RunAsUser(kOtherUser, kOtherGroup, {kSharedGroup}, [&] {
      ::setenv("TMPDIR", sharedTemporary.c_str(), 1);
      return body();
    });
  };
  // The number of copies the user is told of, their contents one after the other.
  const std::string told = bym::test::MakeTempFolder("told") + "/copies";
  ASSERT_EQ(::chmod(fs::path(told).parent_path().c_str(), 0777), 0);
  const auto tellCopies = [&] {
    const std::vector<std::string> copies = LeftBackupsOf(path);
    std::string contents;
    for (const std::string& copy : copies) contents += bym::test::ReadFile(copy);
    bym::test::WriteFile(told, contents);
    return static_cast<int>(copies.size());
  };

  EXPECT_EQ(asTheUser([&] {
              StepHook hook([](InPlaceStep step) {
                if (step == InPlaceStep::BackupTaken) ::raise(SIGKILL);
              });
              ReplaceFile(path, "the user's killed save");
              return 0;
            }),
            -1);
  EXPECT_EQ(asTheUser(tellCopies), 1);
  const ino_t before = KeptOf(path).inode;
  ReplaceFile(path, "the owner's save");
  ASSERT_NE(KeptOf(path).inode, before) << "replaced whole";
  EXPECT_EQ(asTheUser(tellCopies), 1) << "still told";
  EXPECT_EQ(bym::test::ReadFile(told), "old contents");
  EXPECT_EQ(asTheUser([&] {
              ReplaceFile(path, "the user's save");
              return tellCopies();
            }),
            0);
  EXPECT_EQ(bym::test::ReadFile(path), "the user's save");
  const std::string privateFolder = sharedTemporary + "/baymora-" + std::to_string(kOtherUser);
  EXPECT_TRUE(EntriesEndingIn(privateFolder, ".bak").empty());
  EXPECT_TRUE(EntriesEndingIn(privateFolder, ".tmp").empty());
}

// A save of `path` in a folder that may not be written, killed once the copy of its old contents
// is taken: that copy is kept in the private temporary folder. Its path ("" for none).
std::string KillASaveInAReadOnlyFolder(const std::string& path) {
  const int killed = bym::test::RunInChild([&] {
    StepHook hook([](InPlaceStep step) {
      if (step == InPlaceStep::BackupTaken) ::raise(SIGKILL);
    });
    bym::test::WithReadOnlyFolder(FolderOf(path), [&] { ReplaceFile(path, "killed"); });
    return 0;
  });
  ::chmod(FolderOf(path).c_str(), 0755);  // as the killed save left it
  const std::vector<std::string> copies = LeftBackupsOf(path);
  if (killed != -1 || copies.size() != 1 || fs::path(copies[0]).parent_path() == fs::path(FolderOf(path))) return {};
  return copies[0];
}

// A copy in the private temporary folder belongs to its file, whatever path reaches it: a second
// path to its folder (a bind mount, in a mount namespace of the test's child process), its folder
// renamed, another name of the file in another folder. The copy is told through that path, and
// the next save through it that finishes (in place, its folder as the killed save found it)
// removes it; the file's own path then tells nothing either. On a disk that keeps no birth time
// (ramfs) a file that took the inode of another one cannot be told from it, so there the path
// alone finds the copy: another name of the file is not told it, and its save leaves it.
TEST(FileReplacement, APrivateCopyIsToldThroughEveryPathToItsFile) {
  enum class Way { BindMount, RenamedFolder, HardLink, HardLinkOnRamfs };
  struct Case {
    const char* what;
    Way way;
    const char* state;  // what the test below writes
  };
  const Case cases[] = {
      {"a second path to its folder", Way::BindMount,
       "told COPY, by its own path COPY; after the save through it: told nothing, by its own path nothing; the copy removed"},
      {"its folder renamed", Way::RenamedFolder,
       "told COPY, by its own path gone; after the save through it: told nothing, by its own path gone; the copy removed"},
      {"another name of the file", Way::HardLink,
       "told COPY, by its own path COPY; after the save through it: told nothing, by its own path nothing; the copy removed"},
      {"another name of a file on a disk without birth times", Way::HardLinkOnRamfs,
       "told nothing, by its own path COPY; after the save through it: told nothing, by its own path COPY; the copy kept"},
  };
  constexpr int kNoBindMount = 202, kBirthTimeKept = 203, kNoCopy = 204;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = bym::test::MakeTempFolder("disk");
    const std::string told = bym::test::MakeTempFolder("told") + "/state";
    const auto body = [&] {
      const std::string folder = disk + "/projects", path = folder + "/plan.bym";
      fs::create_directory(folder);
      bym::test::WriteFile(path, "old contents");
      if (c.way == Way::HardLinkOnRamfs && IdentityOf(path)->birth) return kBirthTimeKept;
      const std::string copy = KillASaveInAReadOnlyFolder(path);
      if (copy.empty()) return kNoCopy;
      std::string other;
      switch (c.way) {
        case Way::BindMount:
          other = disk + "/second/plan.bym";
          fs::create_directory(disk + "/second");
          if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              ::mount(folder.c_str(), FolderOf(other).c_str(), nullptr, MS_BIND, nullptr) != 0)
            return kNoBindMount;
          break;
        case Way::RenamedFolder:
          other = disk + "/renamed/plan.bym";
          if (::rename(folder.c_str(), FolderOf(other).c_str()) != 0) return 1;
          break;
        case Way::HardLink:
        case Way::HardLinkOnRamfs:
          other = disk + "/elsewhere/another name.bym";
          fs::create_directory(disk + "/elsewhere");
          if (::link(path.c_str(), other.c_str()) != 0) return 1;
          break;
      }
      const auto tell = [&] {
        const auto named = [&](const std::string& file) {
          if (!fs::exists(file)) return std::string("gone");
          const std::vector<std::string> copies = LeftBackupsOf(file);
          if (copies.empty()) return std::string("nothing");
          return copies == std::vector<std::string>{copy} ? std::string("COPY") : copies[0];
        };
        return "told " + named(other) + ", by its own path " + named(path);
      };
      std::string state = tell();
      bym::test::WithReadOnlyFolder(FolderOf(other), [&] { ReplaceFile(other, "saved"); });
      state += "; after the save through it: " + tell() + "; the copy " + (fs::exists(copy) ? "kept" : "removed");
      bym::test::WriteFile(told, state);
      return bym::test::ReadFile(other) == "saved" ? 0 : 2;
    };
    const int result = c.way == Way::HardLinkOnRamfs ? bym::test::OnADiskOfItsOwn(disk, {.type = "ramfs"}, [] {}, body)
                                                     : bym::test::RunInChild(body);
    if (result == bym::test::kNoDisk || result == kNoBindMount) GTEST_SKIP() << "no disk can be mounted here";
    if (result == kBirthTimeKept) GTEST_SKIP() << "ramfs keeps birth times here";
    ASSERT_NE(result, kNoCopy) << "the killed save left no copy in the private temporary folder";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bym::test::ReadFile(told), c.state);
  }
}

// A copy in the private temporary folder is never told for another file that took the inode of
// the file it was made for, once that had gone: the file is removed, and new files are made in
// another folder until one takes its inode (the disk gives a freed inode again, as ext4 does; the
// test is skipped where none comes back). That file, of the same name, is not told the copy, and
// its finished save leaves it. A new file at the copy's own path is told it (as after its owner's
// save by rename).
TEST(FileReplacement, APrivateCopyIsNotAnotherFilesThatTookItsInode) {
  const std::string a = bym::test::MakeTempFolder("a"), b = bym::test::MakeTempFolder("b");
  const std::string plan = a + "/plan.bym", other = b + "/plan.bym";
  bym::test::WriteFile(plan, "old contents");
  const std::string copy = KillASaveInAReadOnlyFolder(plan);
  ASSERT_FALSE(copy.empty()) << "the killed save left no copy in the private temporary folder";
  const ino_t inode = KeptOf(plan).inode;
  ASSERT_EQ(::unlink(plan.c_str()), 0);
  bool taken = false;
  for (int n = 0; n < 1000 && !taken; ++n) {
    const std::string made = b + "/made " + std::to_string(n);
    bym::test::WriteFile(made, "another file");
    taken = KeptOf(made).inode == inode && ::rename(made.c_str(), other.c_str()) == 0;
  }
  if (!taken) GTEST_SKIP() << "this disk gave no freed inode again";
  EXPECT_TRUE(LeftBackupsOf(other).empty());
  bym::test::WithReadOnlyFolder(b, [&] { ReplaceFile(other, "the other file's save"); });
  ASSERT_EQ(KeptOf(other).inode, inode) << "written in place";
  EXPECT_TRUE(fs::exists(copy));
  EXPECT_EQ(bym::test::ReadFile(copy), "old contents");
  bym::test::WriteFile(plan, "a new file");
  EXPECT_EQ(LeftBackupsOf(plan), std::vector<std::string>{copy});
}

// A copy that an earlier build marked, without the file's birth time, is still the program's: told
// by its file's path and removed by the file's next save that finishes; through another name of
// the file it is not told, as nothing tells that file from one that took its inode.
TEST(FileReplacement, ACopyMarkedWithoutABirthTimeIsFoundByItsPath) {
  const std::string a = bym::test::MakeTempFolder("a"), b = bym::test::MakeTempFolder("b");
  const std::string plan = a + "/plan.bym", other = b + "/plan.bym";
  bym::test::WriteFile(plan, "old contents");
  const std::string copy = KillASaveInAReadOnlyFolder(plan);
  ASSERT_FALSE(copy.empty()) << "the killed save left no copy in the private temporary folder";
  std::string mark(4096, '\0');
  const ssize_t size = ::getxattr(copy.c_str(), "user.baymora.made", mark.data(), mark.size());
  if (size < 0) GTEST_SKIP() << "the private temporary folder takes no extended attribute here";
  mark.resize(static_cast<size_t>(size));
  // "baymora made 1", the copy's inode, then the file's device and inode and, from this build on,
  // its birth time: the line as an earlier build wrote it keeps the first two numbers.
  const size_t line = mark.find('\n', mark.find('\n') + 1) + 1, end = mark.find('\n', line);
  const size_t second = mark.find(' ', mark.find(' ', line) + 1);
  ASSERT_LT(second, end) << "a birth time is recorded: " << mark;
  mark.erase(second, end - second);
  ASSERT_EQ(::setxattr(copy.c_str(), "user.baymora.made", mark.data(), mark.size(), 0), 0);
  ASSERT_EQ(::link(plan.c_str(), other.c_str()), 0);
  EXPECT_EQ(LeftBackupsOf(plan), std::vector<std::string>{copy});
  EXPECT_TRUE(LeftBackupsOf(other).empty());
  ReplaceFile(plan, "saved");
  EXPECT_FALSE(fs::exists(copy));
}

// On a disk that takes no extended attribute (ramfs, mounted in a mount namespace of the test's
// child process), the program's own files are known by what its saves recorded of them in the
// private temporary folder of the user who saved; another user, or the same one after a restart
// emptied that folder, has no record. Every file beside the project of the shape of a copy's name
// is told there, whether or not a record proves it the program's: the copy a killed save left,
// the user's own file of that shape and a copy of the program's copy. A save removes only what a
// record proves the program's (the copy, the killed saves' temporary files); without a record it
// removes nothing. Files of other shapes of name are never told nor removed.
TEST(FileReplacement, WhereTheDiskTakesNoMarkEveryCopyIsToldAndOnlyARecordedOneRemoved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to mount a disk";
  struct Case {
    const char* what;
    bool recorded;  // the saver's records are there
    const char* told;   // each copy told before the save, newest first, and whether it is the program's
    const char* after;  // after it
    const char* kept;  // the names left beside the file after the save, in order
  };
  const Case cases[] = {
      {"the user who saved, with the records", true,
       "f.bym.~bym00000000aaaa.bak by hand, f.bym.~bym0123456789ab.bak by hand, COPY made",
       "f.bym.~bym00000000aaaa.bak by hand, f.bym.~bym0123456789ab.bak by hand",
       ".f.bym.123.tmp .f.bym.~bym0123456789ab.tmp f.bym f.bym.20240101.bak f.bym.~bym00000000aaaa.bak "
       "f.bym.~bym0123456789ab.bak plan.dxf.3.bak"},
      {"another user, or after a restart: no record", false,
       "f.bym.~bym00000000aaaa.bak by hand, f.bym.~bym0123456789ab.bak by hand, COPY by hand",
       "f.bym.~bym00000000aaaa.bak by hand, f.bym.~bym0123456789ab.bak by hand, COPY by hand",
       ".f.bym.123.tmp .f.bym.LEFT.tmp .f.bym.~bym0123456789ab.tmp COPY f.bym f.bym.20240101.bak "
       "f.bym.~bym00000000aaaa.bak f.bym.~bym0123456789ab.bak plan.dxf.3.bak"},
  };
  constexpr int kHasAttributes = 201;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string disk = bym::test::MakeTempFolder("no attributes");
    const std::string told = bym::test::MakeTempFolder("told") + "/copies";
    const int result = bym::test::OnADiskOfItsOwn(disk, {.type = "ramfs"}, [] {}, [&] {
      const std::string path = disk + "/f.bym";
      bym::test::WriteFile(path, "old contents");
      if (::setxattr(path.c_str(), "user.probe", "1", 1, 0) == 0) return kHasAttributes;
      KillASaveOf(path);
      const std::string copy = bym::test::LeaveACopyOfTheOldContents(path);
      if (copy.empty()) return 1;
      const std::string copyName = fs::path(copy).filename().string();
      // The copies are told newest first: the program's is made the oldest.
      for (const char* name : {"f.bym.~bym0123456789ab.bak", ".f.bym.~bym0123456789ab.tmp", "f.bym.20240101.bak",
                               ".f.bym.123.tmp", "plan.dxf.3.bak"})
        bym::test::WriteFile(disk + "/" + name, "the user's");
      bym::test::WriteFile(disk + "/f.bym.~bym00000000aaaa.bak", bym::test::ReadFile(copy));
      const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
      ::utimensat(AT_FDCWD, copy.c_str(), times, 0);
      if (!c.recorded) ::setenv("TMPDIR", bym::test::MakeTempFolder("emptied").c_str(), 1);
      // The copies told, "COPY" for the program's own, "LEFT" for the temporary file of the last
      // killed save (each save removes those of the saves before it that a record proves).
      const auto named = [&](std::string name) {
        if (name == copyName) return std::string("COPY");
        if (name.starts_with(".f.bym.~bym") && name != ".f.bym.~bym0123456789ab.tmp") return std::string(".f.bym.LEFT.tmp");
        return name;
      };
      const auto tell = [&] {
        std::string text;
        for (const LeftBackup& backup : FindLeftBackups(path))
          text += (text.empty() ? "" : ", ") + named(fs::path(backup.path).filename().string()) + (backup.made ? " made" : " by hand");
        return text;
      };
      std::string state = tell() + "\n";
      ReplaceFile(path, "saved");
      state += tell() + "\n";
      std::vector<std::string> kept;
      for (const auto& entry : fs::directory_iterator(disk)) kept.push_back(named(entry.path().filename().string()));
      std::sort(kept.begin(), kept.end());
      for (const std::string& name : kept) state += name + (name == kept.back() ? "" : " ");
      bym::test::WriteFile(told, state);
      return bym::test::ReadFile(path) == "saved" ? 0 : 2;
    });
    if (result == bym::test::kNoDisk) GTEST_SKIP() << "no disk can be mounted here";
    if (result == kHasAttributes) GTEST_SKIP() << "ramfs takes extended attributes here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bym::test::ReadFile(told), std::string(c.told) + "\n" + c.after + "\n" + c.kept);
  }
}

}  // namespace
}  // namespace plat
