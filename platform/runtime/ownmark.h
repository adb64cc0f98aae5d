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

#include <ctime>
#include <optional>
#include <string>

namespace plat {

// What tells one file from every other one, whatever path reaches it: its device and inode, and
// when it was made (its birth time), where its disk keeps one. Once a file has gone, a new one may
// take its inode; that one was made later. Without a birth time the two cannot be told apart.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  std::optional<timespec> birth;
};
// The identity of the file open as `fd`, or of the one `path` leads to (through links); none
// where there is no such file.
std::optional<FileIdentity> IdentityOf(int fd);
std::optional<FileIdentity> IdentityOf(const std::string& path);

// What a mark says: the file (or the log, for a mail's folder) it was made for.
struct OwnMark {
  std::string target;  // its path (MarkedPath)
  dev_t targetDevice = 0;  // and its device and inode, where it was there (else 0)
  ino_t targetInode = 0;
  // Its birth time, where its disk keeps one; marks that earlier builds made have none.
  std::optional<timespec> targetBirth;
};

// Whether the mark `mark` was made for the file of identity `file` itself: its device, inode and
// birth time. Never where either birth time is unknown: another file may have taken the inode.
bool MadeForFile(const OwnMark& mark, const FileIdentity& file);

// `path` as a mark holds it: its folder as the system resolves it (no link, no "." or ".."), so
// that the marks made through one spelling of a folder are found through another.
std::string MarkedPath(const std::string& path);

// Marks the file or folder open as `fd`, whose full path is `path`, as the program's own, made for
// `target` (there, of status `targetStatus` and birth time `targetBirth` where its disk keeps one,
// or not yet: null). Never fails: a file that can be marked in no way stays unmarked, and so is
// left alone later, never taken for another's.
void PutOwnMark(int fd, const std::string& path, const std::string& target, const struct stat* targetStatus,
                const std::optional<timespec>& targetBirth = std::nullopt);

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
