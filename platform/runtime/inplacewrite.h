#pragma once
// The write in place: how a file that a new one cannot replace (it keeps its owner and group, or
// its other names, only so; or its folder may not be written) is saved, with a whole copy of its
// old contents kept until the save is done, and how the copies that unfinished saves left are
// found. FileReplacement (filestore.h) chooses this way and calls it.
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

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

// The copies of the old contents of the file `path` names (through links) that writes in place
// left behind, newest first: those beside it and those of it in the private temporary folder, of
// saves that did not finish (killed, or their contents not put back). A save under way holds its
// copy locked: that one is left out.
std::vector<std::string> LeftBackupsOf(const std::string& path);

// The steps of a write in place, for tests that look at a save under way or make a step fail:
// the old contents copied under a temporary name; that copy under its ".bak" name, before the
// file is touched; the new contents written; the old contents about to be put back after a
// failure. A run-time error the hook raises is that step's failure. An empty hook (the start)
// does nothing.
enum class InPlaceStep { BackupCopied, BackupTaken, Written, PuttingBack };
void SetInPlaceStepHook(std::function<void(InPlaceStep)> hook);

// For FileReplacement.
namespace inplace {

// Where the save of `target` (checked as `old`) begins: the file is opened for reading and
// writing, as its write in place will, so that one its user may not read is refused now, before
// the caller makes what it would write. Raises 75 where another file took its name; where its
// folder `folder` may not be written either (`privateFolder` is not empty), that folder is named
// as the cause.
void CheckWritable(const std::string& target, const std::string& folder, const std::string& privateFolder,
                   const struct stat& old);

// What a write in place found at the file's name.
enum class Outcome { Written, Gone, Changed };

// Writes the contents of `from` over the file `target` where it is, and only over the file
// checked when the save began (`checkedDevice`, `checkedInode`). Its old contents are copied
// first (beside it, else in the private temporary folder `privateFolder` where the folder may not
// be written); a write that fails puts them back and raises what the write met; should even that
// fail, IncompleteFileError names the copy.
Outcome Write(const std::string& target, dev_t checkedDevice, ino_t checkedInode, const std::string& privateFolder, int from);

}  // namespace inplace

}  // namespace plat
