#pragma once
// The mark the program puts on the files and folders it makes for itself beside a user's files
// and in its temporary folders (the temporary files and copies of a save, the folder of a mail's
// attachment). Only what carries it is ever removed later: a file of the same shape of name that
// a user made, copied or named by hand is never taken for one, whatever its name.
//
// The mark is an extended attribute of the file, where its file system takes one; where it
// takes none, what the save knew of the file is recorded in the user's lasting private
// temporary folder instead, under the file's device and inode. Either way it says which file it
// was made for, and it holds only on the file it was put on: a copy of that file (cp -a, a
// backup program) carries no mark of its own. A record is the saving user's alone, and a
// restart may empty the folder that holds it: on such a disk, a copy whose record is not there
// is still told beside its file (FindLeftBackups), but never removed.
#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace plat {

// What a mark says: the file (or the log, for a mail's folder) it was made for.
struct OwnMark {
  std::string target;  // its path (MarkedPath)
  dev_t targetDevice = 0;  // and its device and inode, where it was there (else 0)
  ino_t targetInode = 0;
};

// `path` as a mark holds it: its folder as the system resolves it (no link, no "." or ".."), so
// that the marks made through one spelling of a folder are found through another.
std::string MarkedPath(const std::string& path);

// Marks the file or folder open as `fd`, whose full path is `path`, as the program's own, made for
// `target` (there, of status `targetStatus`, or not yet: null). Never fails: a file that can be
// marked in no way stays unmarked, and so is left alone later, never taken for another's.
void PutOwnMark(int fd, const std::string& path, const std::string& target, const struct stat* targetStatus);

// The mark of the file or folder open as `fd`, whose full path is `path`, where it is one the
// program made; nothing for anything else. Looks only: nothing is made.
std::optional<OwnMark> ReadOwnMark(int fd, const std::string& path);

// Takes the mark away from a file the program no longer keeps as its own: one renamed into place
// as the saved file, or about to be removed.
void RemoveOwnMark(int fd);

// Whether the file open as `fd` is on a disk that takes no mark of its own (no extended attribute:
// ramfs, vfat, NFS before 4.2), as the disk itself answers. There only a record in a private
// temporary folder tells the program's files, and another user, or a run after a restart, has
// none of it.
bool TakesNoMark(int fd);

}  // namespace plat
