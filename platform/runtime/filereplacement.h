#pragma once
// Safe replacement of every file the program writes over (project files, the equipment table,
// the defaults file, exports, prints, sheets, help pages). The new contents go to a temporary file
// in the same folder, which is then renamed over the old one, so a failure at any point leaves the
// old file as it was. Where the new file cannot take the old one's owner, group and ACL, or the
// old one has other names, or its folder may not be written, it is written in place instead
// (inplacewrite.h), safely.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Writes `bytes` as the whole of `path`: a new file, or in place of the old one. Through a link
// (or a chain of links) the file the link points to is written, made when it is missing, and the
// link stays; links that lead round in a loop are refused with 76 "Path not found", whose
// description says so. The old file keeps its permissions, its owner and its group; a new one
// gets the user's (umask). Only a regular file is replaced: a folder, pipe, socket or device
// there is refused with 75 "Path/File access error" naming what it is, and a file its user may
// not write (on a read-only disk, of another user's) with 70 "Permission denied", as a write into
// it would be. A file with no write bit for anyone is read-only for every user, the superuser
// too: 70 as well. Every 70 names the file and the cause: the disk is read-only, the file may not
// be written, or (for a new file) its folder may not be written. Raises 76, 70,
// 61 "Disk full" or 75; then `path` is as it was and no temporary file is left behind. The
// temporary file is the hidden ".NAME.~bymNUMBER.tmp" beside the file (NAME cut short for a name
// too long to take the rest), marked as the program's own for this file (ownmark.h) and locked
// while it is written; one left by a save that was killed (no lock on it any more) is removed by
// the next save of the same file. A file of that shape of name that the program did not make for
// this file is never removed. The folder is synced after the rename, so the new name survives a
// power cut. The temporary file of a new file has the user's mode (umask); one that replaces a
// file has mode 0600 until it is given the file's owner and group, and only then the file's mode.
//
// The new file is given the old one's owner, group and access ACL before it takes its place
// (exactly the old file's ACL, or none where it had none, whatever the folder's default ACL
// gives a new file): the superuser may give any owner and group, a user a group they belong to.
// Where that cannot be done (the file is another user's that its user may write, or its group one
// the user is not in), or the file has other names (hard links) that a rename would part from
// it, or its folder may not be written, the file is written in place (inplacewrite.h): locked
// against another write in place, waiting a few seconds at most for another program's lock (70
// "Permission denied" then says that another program uses it), with a whole copy of its old
// contents kept until the save is done, and only while its name still leads to the file checked
// when the save began (75 "Path/File access error" says that another file took its name, or
// that it was removed once written). A file gone before that is written new. A write that fails
// puts the old contents back and raises as above; should even that fail, IncompleteFileError
// says that the file may be incomplete and names the copy. A file the user may write but not
// read cannot be copied so: 70 when the save begins, saying so. Where the folder may not be
// written, the temporary file and the copy are in the lasting private temporary folder
// (LastingTempFolder); a full disk there names that folder. A save that finishes, either way,
// removes the copies that unfinished saves of the file left (FindLeftBackups).
void ReplaceFile(const std::string& path, std::string_view bytes);

// The same for contents too large to hold in memory: `write` fills the temporary file through
// its descriptor (open for reading and writing, at offset 0) and may raise a run-time error,
// which leaves `path` untouched. The temporary file is synced and renamed into place after it.
void ReplaceFileWith(const std::string& path, const std::function<void(int fd)>& write);

// The same, written piece by piece over a longer time (a document written as it is made): the
// temporary file is made at once and takes the file's place at Commit; a replacement dropped
// before that is removed and leaves `path` as it was. Raises as ReplaceFileWith does.
class FileReplacement {
public:
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The temporary file, open for reading and writing.
  int Descriptor() const { return fd_; }
  void Write(std::string_view bytes);
  // Fills the temporary file through its descriptor, as ReplaceFileWith does; what `write`
  // raises is raised, a full disk naming the temporary folder where that holds the file.
  void Fill(const std::function<void(int fd)>& write);
  // Syncs the temporary file and renames it into place, or writes its contents over the file
  // where it is written in place; once only.
  void Commit();

private:
  // The file is gone: the new one is made as a new file is.
  void BecomeNewFile();
  // After the save: the copies that unfinished saves of the file left are removed.
  void RemoveLeftCopies();

  std::string target_;
  std::string folder_;
  std::string temporary_;  // empty once renamed
  int fd_ = -1;
  bool replacing_ = false;  // there is a file to replace
  bool inPlace_ = false;    // the old file is written over where it is, not replaced
  // The file checked at the start, the one a write in place writes.
  dev_t checkedDevice_ = 0;
  ino_t checkedInode_ = 0;
  // Its birth time, where its disk keeps one.
  std::optional<timespec> checkedBirth_;
  // Where the folder may not be written: the private temporary folder, which holds the temporary
  // file and the copy of the old contents.
  std::string privateFolder_;
};

// Writes all of `bytes` to the descriptor; a failure raises the matching run-time error (61
// "Disk full", 57 "Device I/O error", ...).
void WriteAll(int fd, std::string_view bytes);

}  // namespace plat
