#pragma once
// What the tests share: the scripted dialogs every test runs with, and the private folder the
// test process got as its home.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#if BYM_TEST_WIDGETS
#include "platform/scriptedui.h"
#else
#include "platform/runtime/scriptedboxes.h"
#endif

namespace bym::test {

// The dialogs of this process: boxes, dialogs built in code and, where the program under test
// has widgets, its modal windows and common dialogs. A box the test did not expect fails the
// test and is answered with its most harmless choice.
#if BYM_TEST_WIDGETS
using ScriptedDialogs = plat::ScriptedUi;
#else
using ScriptedDialogs = plat::ScriptedBoxes;
#endif
ScriptedDialogs& Dialogs();

// The test process's own folder (its HOME); removed when the process ends.
const std::string& ScratchFolder();

// A fresh sub-folder of ScratchFolder.
std::string MakeTempFolder(const std::string& name);

// Ends the idle worker threads of Qt's thread pools (the global one, and the GUI's, which
// paints large fills in parallel), so that a child forked next (a death test) makes its own when
// it needs them: a forked child has none of its parent's threads, and would wait for ever on work
// handed to a thread it has not got, or on a lock one of them held. Returns once the system lists
// none of them, ended too. The test main calls it at the end as well: a thread still ending as
// the process does holds memory that the leak check at exit would report.
void EndPoolThreads();

// Puts back what every test starts from, as the test main does before each test: the
// environment, an empty home (settings, data, temporary and document files), the platform's
// services, and the state each linked layer of the program keeps for its run (cleanstart.h).
void StartClean();

// How long a test waits for another program it started (a checking tool, LibreOffice, bym-dump)
// before it gives up: far beyond what any takes on a loaded machine, and short of the time
// limit of a test, so that the test still says which program did not finish.
constexpr std::chrono::milliseconds kProgramWait{300000};
constexpr int kProgramWaitMs = static_cast<int>(kProgramWait.count());

// Another program run to its end, with an argument list (never a shell): its exit code (-1 when
// it did not start, did not end within kProgramWait, or was ended by a signal, as a checker's
// abort ends it), what it wrote on its output and on its error output, and both together.
struct ToolRun {
  int exitCode = -1;
  std::string out, err;
  std::string output;  // out, then err
};
struct ToolRunOptions {
  std::string folder;                                            // its working folder; "" for ours
  std::vector<std::pair<std::string, std::string>> environment;  // set for it, beside ours
  std::vector<std::string> unset;                                // of ours, not passed on
  std::function<void()> inChild;  // runs in the child before the program starts (its limits)
};
// The program is `arguments[0]`, found on the PATH when it has no "/"; its input is empty. A
// program that does not end in time is ended, and the test fails, naming it.
ToolRun RunTool(const std::vector<std::string>& arguments, const ToolRunOptions& options = {});

// Tests that run other programs end to end for seconds at a time (LibreOffice, an X server with
// the program). A developer's quick run leaves them out with BAYMORA_SKIP_END_TO_END=1; the test
// command runs them.
bool EndToEndSkipped();
#define BYM_END_TO_END_TEST()                                                  \
  do {                                                                         \
    if (::bym::test::EndToEndSkipped())                                        \
      GTEST_SKIP() << "end to end: left out (BAYMORA_SKIP_END_TO_END)";        \
  } while (0)

// The number of the run-time error `body` raises, 0 when it raises none.
int ErrorOf(const std::function<void()>& body);

// Reads and writes whole files.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Runs `body` as on a disk that fills up: no file of this process may grow beyond `bytes` (a
// write past it fails with EFBIG, which the program takes for a full disk). The limit is lifted
// afterwards, also when `body` throws.
void WithFileSizeLimit(size_t bytes, const std::function<void()>& body);

// Writes an executable shell script to `path` that writes its process number to `pidFile` and
// then runs `then` (shell commands, "exit 3" for one that fails). A program of that name stands
// in for another one (the desktop's PDF viewer) that a test watches.
void WriteScript(const std::string& path, const std::string& pidFile, const std::string& then);
// The process number a script wrote to `pidFile`, once it is there; 0 after kProgramWait.
int WaitForPidFile(const std::string& pidFile);

// A process as the system lists it (/proc): whether it is there, its state ('Z' for one that
// has ended and waits for its parent to collect it) and its parent.
struct ProcessStatus {
  bool exists = false;
  char state = 0;
  int parent = 0;
};
ProcessStatus StatusOf(int pid);
// The processes whose parent is this one.
std::vector<int> ChildrenOfThisProcess();
// Waits until the process `pid` has ended: gone, or a zombie; false after kProgramWait.
bool WaitUntilEnded(int pid);

// Runs `body` with `folder` read-only, as a folder on a read-only disk or one of another user's:
// nothing may be made, removed or renamed in it. The superuser, whom permissions do not stop
// (tests run as root), gives up that power on the calling thread meanwhile, so `body` does its
// writes there. The folder is writable again afterwards, also when `body` throws.
void WithReadOnlyFolder(const std::string& folder, const std::function<void()>& body);
// Runs `body` with `folder` as on a read-only disk: nothing in it may be made, removed or renamed
// (WithReadOnlyFolder), nor may the files in it be written (their write bits are taken away,
// which stops the superuser too). A file that its user may write in a folder they may not is
// written in place; this is the folder whose files cannot be saved at all. The modes come back
// afterwards, also when `body` throws.
void WithReadOnlyDisk(const std::string& folder, const std::function<void()>& body);
// Runs `body` with `file` of mode 0444, as a user makes a file read-only: it may not be written,
// the folder it is in may. The superuser keeps every power: a file with no write bit is
// read-only for the program's every user. The mode comes back afterwards, also when `body` throws.
void WithReadOnlyFile(const std::string& file, const std::function<void()>& body);
// Runs `body` with `file` of mode 0000, which its user may not read. The superuser, who may read
// any file, gives up that power on the calling thread meanwhile, as WithReadOnlyFolder does.
void WithUnreadableFile(const std::string& file, const std::function<void()>& body);
// Runs `body` with `path` of mode `mode` (0500 for a private folder that may not be written),
// which the superuser heeds on the calling thread meanwhile, as WithReadOnlyFolder does; a
// process forked from it heeds it too. The mode and the powers come back afterwards, also when
// `body` throws.
void WithModeHeeded(const std::string& path, unsigned mode, const std::function<void()>& body);

// Runs `body` in a forked child process, which then ends at once (no test teardown, no handlers
// run at exit), and gives back what `body` returned (0 to 255); -1 when the child did not end
// normally (a signal, a checker's abort) or could not be made. The child may also end itself
// with _exit and a status of its own.
int RunInChild(const std::function<int()>& body);

// A disk of a test's own: a file system of type `type` ("tmpfs", or "ramfs", which takes no
// extended attribute) mounted with `options`, remounted read-only once filled where `readOnly`
// is set.
struct OwnDisk {
  const char* type = "tmpfs";
  const char* options = "mode=0755";
  bool readOnly = false;
};
// Runs `body` in a child process (RunInChild) with the disk `disk` at the folder `folder`, mounted
// in a mount namespace of the child's and filled by `make`. What `body` returns; kNoDisk where no
// disk can be mounted here (no superuser, a container that forbids it).
constexpr int kNoDisk = 200;
int OnADiskOfItsOwn(const std::string& folder, const OwnDisk& disk, const std::function<void()>& make,
                    const std::function<int()>& body);

// Leaves beside the file `path` what a save written in place leaves when it is killed once the
// copy of the old contents is taken: that copy, made by the program (and a temporary file). The
// file stays as it was. The copy's path, "" where none was left.
std::string LeaveACopyOfTheOldContents(const std::string& path);

// Another program holding a lock on the file `path` (flock: LOCK_SH, a reader's shared lock as
// `flock -s` takes one, or LOCK_EX), in a process of its own, until it lets go or is dropped.
class LockHolder {
public:
  LockHolder(const std::string& path, int kind);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  // Whether it got the lock.
  bool held() const { return held_; }
  // Lets go: the holder has ended when this returns.
  void LetGo();

private:
  int pid_ = -1;
  int release_ = -1;  // the test's end of the pipe the holder waits on
  bool held_ = false;
};

// Ids that no account of the system has: the user and groups a test acts as (RunAsUser).
constexpr unsigned kOtherUser = 4242;
constexpr unsigned kOtherGroup = 4242;
constexpr unsigned kSharedGroup = 4243;
// Runs `body` in a child process as the user `uid` of the group `gid`, a member also of `groups`,
// without any power of the superuser's, and gives back what `body` returns (0 to 255); -1 when
// the child could not become that user or did not end normally (a run-time error `body` raises
// ends it with the error's number). Only the superuser may do this: a test skips otherwise. The
// child runs nothing but `body` (no event loop, no test assertions). Meanwhile every user may
// pass through the scratch folder, so that the child reaches what the test made there as the
// modes the test gave it allow.
int RunAsUser(unsigned uid, unsigned gid, const std::vector<unsigned>& groups, const std::function<int()>& body);

// The temporary folders a user's environment may lead the program to, usable or not: each case
// made in a folder of its own below `base`, with the TMPDIR and XDG_RUNTIME_DIR ("" for none)
// that name it, the program's temporary folder they give, and the description of run-time error
// 75 that refuses it ("" for a folder the program makes or uses). Where the program's folder
// in TMPDIR is `taken` (by a file, a link, a folder open to others or another user's), the
// program leaves it as it is and makes a new private folder beside it, of a name nobody could
// know before ("baymora-<uid>-" and six characters): `folder` is then "". A folder of another
// user's is among them only for the superuser, who can give one away.
struct TemporaryFolderCase {
  std::string name;
  std::string tmpdir;
  std::string runtime;
  std::string folder;
  std::string refusal;
  std::string taken = "";
};
std::vector<TemporaryFolderCase> TemporaryFolderCases(const std::string& base);
// Whether `path` is the temporary folder the case gives: its `folder`, or for a taken one a new
// folder "baymora-<uid>-" and six characters in its TMPDIR.
bool IsFolderOf(const TemporaryFolderCase& c, const std::string& path);
// The new folders of a taken case in its TMPDIR (none for a case that is not taken).
std::vector<std::string> NewFoldersOf(const TemporaryFolderCase& c);
// A folder's (or file's) mode, owner, group and entries, "missing" when there is none: the same
// text before and after tells that nothing was made, removed or changed there.
std::string FolderState(const std::string& path);
// Runs `body` with TMPDIR and XDG_RUNTIME_DIR as the case names them; both as before afterwards,
// also when `body` throws.
void WithTemporaryFolderOf(const TemporaryFolderCase& c, const std::function<void()>& body);

// What a session's environment names for a copy of the program: its runtime folder
// (XDG_RUNTIME_DIR, "" for none) and its TMPDIR.
struct Session {
  std::string name;
  std::string runtime;
  std::string tmpdir;
};
// Puts this process into `session`, with `data` as the user's data folder (XDG_DATA_HOME).
void EnterSession(const Session& session, const std::string& data);
// Starts a first copy in a process of its own in `first` (it takes the single-copy lock, as the
// program's start does) and, while it runs, `body` in another process in `second`. The exit
// status of that process (what `body` returns); -1 when the first copy did not get the lock or
// the second did not end normally.
int WhileAFirstCopyRuns(const Session& first, const Session& second, const std::string& data,
                        const std::function<int()>& body);

}  // namespace bym::test
