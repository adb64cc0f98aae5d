#include "platform/runtime/filestore.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/paths.h"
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

// What a file name may stand for when it is written: only a regular file its user may write is
// replaced; a link is followed to the file it names, which is made when missing, and stays a
// link, unless the links lead round in a loop, which is said; anything else is refused and stays
// as it was. A device is a node made here (as root only); a read-only file is refused also for
// root (AReadOnlyFileIsRefusedAndKept).
TEST(FileStore, OnlyARegularFileItsUserMayWriteIsReplaced) {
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
TEST(FileStore, AReadOnlyFileIsRefusedAndKept) {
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
TEST(FileStore, NoWriteBitIsReadOnlyForTheSuperuserToo) {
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
TEST(FileStore, ASaveKeepsTheOwnerAndTheGroup) {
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
TEST(FileStore, AFileThatCannotBeReplacedIsWrittenInPlaceAndPutBackOnFailure) {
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
// with 70 "Permission denied" and stays as it was: when the save begins, before the caller makes
// what it would write.
TEST(FileStore, AFileThatMustBeWrittenInPlaceButCannotBeReadIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a file away and act as a user";
  const std::string folder = bym::test::MakeTempFolder("write only");
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string path = folder + "/g.bym";
  bym::test::WriteFile(path, "old contents");
  ASSERT_EQ(::chown(path.c_str(), kThirdUser, kThirdUser), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0622), 0);
  EXPECT_EQ(bym::test::RunAsUser(bym::test::kOtherUser, bym::test::kOtherGroup, {}, [&] {
              try {
                FileReplacement replacement(path);
              } catch (const RuntimeError& error) {
                return error.description() == "Permission denied" ? error.number() : 1;
              }
              return 2;  // begun: refused too late, if at all
            }),
            errPermissionDenied);
  EXPECT_EQ(bym::test::ReadFile(path), "old contents");
  EXPECT_EQ(EntriesIn(folder), 1u);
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
TEST(FileStore, WhileASaveIsUnderWayItsFilesAreNoMoreOpenThanTheFile) {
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
// and another one waits for it. Saves of different lengths started together, as a file of two
// names is saved by two programs at the same moment, leave all of one or all of the other.
TEST(FileStore, TwoWritesInPlaceOfOneFileAtOnceLeaveOneWhole) {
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
    for (const pid_t saver : savers) {
      ASSERT_EQ(::waitpid(saver, &status, 0), saver);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string result = bym::test::ReadFile(path);
    EXPECT_TRUE(result == longer || result == shorter) << result.size() << " bytes, starting with " << result.front()
                                                      << " and ending with " << result.back();
    EXPECT_EQ(bym::test::ReadFile(other), result);
    EXPECT_EQ(EntriesIn(folder), 2u) << "no temporary file, no copy of the old contents";
  }
}

// The copy of the old contents has its ".bak" name only once it is whole: a save killed while
// it copied them leaves none (only a hidden temporary file, which the next save removes), one
// killed later leaves a whole copy, which LeftBackupsOf finds; a save under way holds its copy,
// which is not said to be left.
TEST(FileStore, ACopyOfTheOldContentsIsNamedOnlyOnceWhole) {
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
    EXPECT_EQ(EntriesEndingIn(folder, ".bak"), copies) << "a copy left by a save stays";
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
TEST(FileStore, AFileReplacedBetweenTheStartAndTheCommitIsNotWrittenThrough) {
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
// copied so: the refusal names the folder as the cause.
TEST(FileStore, AFileInAFolderItsUserMayNotWriteIsWrittenInPlace) {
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
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) return 10;
      const std::string copyStart = std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".g.bym.";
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
  EXPECT_EQ(refusal, "70 Permission denied: the folder \"" + folder + "\" may not be written");
  EXPECT_EQ(bym::test::ReadFile(path), "old contents");
  EXPECT_EQ(EntriesIn(folder), 1u);
}

// Where a write in place fails and even its old contents cannot be put back, the error says that
// the file may be incomplete and names the copy of the old contents, which stays whole; the next
// opening finds it.
TEST(FileStore, WhereTheOldContentsCannotBePutBackTheErrorNamesTheirCopy) {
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

// Every name a folder takes (up to 255 bytes) can be written, also where the temporary file's
// name would pass that length, and the leftover of a killed save of such a name is cleaned up by
// the next save. A name of 256 bytes is refused, as the system refuses it.
TEST(FileStore, EveryNameTheSystemAllowsCanBeWritten) {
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
  for (const std::string& file : {path, folder + "/b.bym"}) KillASaveOf(file);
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
  // The copy of the old contents that a save written in place takes: left by a killed one, it
  // may be the only good copy.
  bym::test::WriteFile(folder + "/a.bym.42.bak", "the good file");

  ReplaceFile(path, "new");
  EXPECT_EQ(bym::test::ReadFile(path), "new");
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(folder)) after.push_back(entry.path().filename().string());
  std::sort(after.begin(), after.end());
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], ".a.bym.42.tmp");
  EXPECT_EQ(after[1], ".a.bym.notes.tmp");
  EXPECT_TRUE(after[2].starts_with(".b.bym.") && after[2].ends_with(".tmp")) << after[2];
  EXPECT_EQ(after[3], "a.bym");
  EXPECT_EQ(after[4], "a.bym.42.bak");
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
