#pragma once
// The write in place: how a file that a new one cannot replace (it keeps its owner and group, or
// its other names, only so; or its folder may not be written) is saved, with a whole copy of its
// old contents kept until the save is done, and how the copies that unfinished saves left are
// found. FileReplacement (filereplacement.h) chooses this way and calls it.
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/ownmark.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

// A write in place that failed and could not put the old contents back either: the file may be
// incomplete, and `backup` holds its contents from before the save.
class IncompleteFileError : public RuntimeError {
public:
  IncompleteFileError(int number, std::string description, std::string backup);
  const std::string& backup() const { return backup_; }

private:
  std::string backup_;
};

// A copy of the old contents of a file that a save written in place left behind.
struct LeftBackup {
  std::string path;
  // Its mark proves that the program made it for the file: the next save of the file that
  // finishes removes it. Where nothing proves that (see FindLeftBackups), nothing but its user
  // removes it.
  bool made = false;
};

// The copies of the old contents of the file `path` names (through links) that writes in place
// left behind, newest first: those beside it and those of it in the lasting private temporary
// folders (LastingTempFolders, found by the file's path, or by the file itself through whatever
// path reaches it, where its disk keeps birth times), of saves that did not finish (killed, or
// their contents not put back) since the last save of the file that did. Only copies the
// program made for this very file are told (their mark says so, ownmark.h): never a file a user
// named so by hand, nor the copy of another file whose long name begins alike, nor that of
// another file that took the inode of the one a copy was made for. On a disk that takes no mark
// (TakesNoMark), another user's copy beside the file, or one whose record a restart emptied,
// cannot be told from a user's file of the same shape of name: every file of the shape of a copy's
// name beside the file is told there, but unless a record proves it the program's (`made`) no
// save removes it. A save under way holds its copy locked: that one is left out. Nothing is made
// to look.
std::vector<LeftBackup> FindLeftBackups(const std::string& path);
// Their paths.
std::vector<std::string> LeftBackupsOf(const std::string& path);

// The steps of a write in place, for tests that look at a save under way or make a step fail:
// the old contents copied under a temporary name; that copy under its ".bak" name, before the
// file is touched; the new contents written; the old contents about to be put back after a
// failure. A run-time error the hook raises is that step's failure. An empty hook (the start)
// does nothing.
// The file opened, before its lock is taken, comes first.
enum class InPlaceStep { Opened, BackupCopied, BackupTaken, Written, PuttingBack };
void SetInPlaceStepHook(std::function<void(InPlaceStep)> hook);
// How long a write in place waits for another program's lock on the file before it is refused:
// a few seconds, unless a test sets it. The wait set before.
std::chrono::milliseconds SetInPlaceLockWait(std::chrono::milliseconds wait);

// For FileReplacement.
namespace inplace {

// Where the save of `target` (checked as `old`) begins: the file is opened for reading and
// writing, as its write in place will, so that one its user may not read is refused now, before
// the caller makes what it would write, and it must still be the file checked. Raises 75 where
// another file took its name; where its folder `folder` may not be written either
// (`privateFolder` is not empty), that folder is named as the cause.
void CheckReadableAndUnchanged(const std::string& target, const std::string& folder, const std::string& privateFolder,
                   const struct stat& old);

// What a write in place found at the file's name.
enum class Outcome { Written, Gone, Changed };

// Writes the contents of `from` over the file `target` where it is, and only over the file
// checked when the save began (`checkedDevice`, `checkedInode`): Changed (nothing written) where
// another file took its name, also while this save waited for the file's lock, and Gone where
// none has. The lock is waited for a few seconds at most; then 70 says that another program uses
// the file. Its old contents are copied first (beside it, else in the lasting private temporary
// folder `privateFolder` where the folder may not be written); a write that fails puts them back
// and raises what the write met, as does a file whose name leads elsewhere or nowhere once it is
// written (75); should even that fail, IncompleteFileError names the copy.
Outcome Write(const std::string& target, dev_t checkedDevice, ino_t checkedInode, const std::string& privateFolder, int from);

// A save of `target` is done: the copies that earlier saves of it left (beside it, and in the
// lasting private temporary folders those of its path or of the files of identities `files`, the
// file before and after the save) are no longer what it holds, and are removed. Only copies the
// program made for it go; those of saves under way stay.
void RemoveLeftBackups(const std::string& target, const std::vector<FileIdentity>& files);

}  // namespace inplace

}  // namespace plat
