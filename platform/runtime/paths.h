#pragma once
// Where things live on this machine: the program's own folder, the user's private temporary
// folder, the user's data and documents folders, the files kept beside the program, and the
// single-running-copy lock.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// The folder of the running executable (no trailing separator) and its file name without
// extension. Tests may point the folder elsewhere.
std::string ProgramFolder();
std::string ProgramName();
void SetProgramFolderOverride(std::string folder);

// A temporary folder on disk that only this user can use: baymora-<uid> in $TMPDIR (or /tmp),
// never in the session's runtime folder ($XDG_RUNTIME_DIR), which is kept in memory. Made with
// mode 0700 when missing, together with the folders above it that are missing. When that name is
// taken (a link, no folder, someone else's folder or one open to others) or the folder may not
// be written, the run gets a new private folder "baymora-<uid>-" and six characters beside it,
// made as mkdtemp makes one, and keeps it for the rest of the run; at a normal end the process
// removes the files in it (its folders stay, and with them the folder). Refused with run-time
// error 75, whose description names the folder and the cause, only when no private folder can be
// made at all.
std::string UserTempFolder();

// A private folder of this user's that the next run finds again, for what a run leaves there for
// later ones (the copy a save written in place keeps of a file's old contents, until the save is
// done): baymora-<uid> in TMPDIR (as UserTempFolder, made when missing), or where that name is
// taken or may not be written, "Save copies" in the user's data folder, made with mode 0700;
// never a folder made for one run, which is emptied at its end. Refused with run-time error 75,
// whose description names the folder and the cause, when neither can be had.
std::string LastingTempFolder();
// The folders LastingTempFolder gives, or may have given to an earlier run, that are there and
// usable: looked at only, nothing is made.
std::vector<std::string> LastingTempFolders();

// The user's data folder for the program ($XDG_DATA_HOME or ~/.local/share, then "Baymora"),
// created when missing; with no home, "Baymora" in UserTempFolder (and what that raises).
std::string UserDataFolder();

// Files the program keeps beside itself and writes (the error log, the defaults file). An
// installed program's folder is usually not the user's to write: such a file then goes to the
// user's data folder instead, and once a copy is there it is the one read and written.
// The path to read `name` from: the copy in the user's data folder when there is one (any entry
// of that name), else the one beside the program.
std::string ProgramFileToRead(const std::string& name);
// Writes `name` through `write`, which raises a run-time error when it fails: into the copy in
// the user's data folder when there is one; else beside the program and, when that fails, into
// a new copy in the user's data folder. Returns the path written; raises the last failure when
// no place took it.
std::string WriteProgramFile(const std::string& name, const std::function<void(const std::string& path)>& write);

// The user's documents folder (~/Documents when the desktop does not name one).
std::string DocumentsFolder();

// True when another copy of the program already runs for this user. The first call takes the
// lock (in UserDataFolder, whatever the session's runtime folder or TMPDIR; without a home that
// is in UserTempFolder, whose error it raises) for this process and holds it until the process
// ends. Where that lock file cannot be opened (a data folder that may not be written, a lock file
// of another user's), the lock is taken in UserTempFolder instead, when that is the folder every
// run with this TMPDIR gets; where neither can be had, a message says once that another copy
// may be running, and this one runs.
bool PrevInstance();

// Takes an exclusive lock on `path` (created when missing, never through a link; one that is
// there is opened for reading where it may not be written) with a new descriptor left in `fd`.
// False when another open of the file holds the lock; true with `fd` -1 when it cannot be opened.
bool TryLockFile(const std::string& path, int& fd);

// Joins a folder and a name with the path separator.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder that `path` names its file in: "." for a bare name.
std::string FolderOf(const std::string& path);

// A name for a new file in `folder`: `base` followed by `extension` (".pdf"), or when that file
// exists, with "_2", "_3" ... before the extension, the first that does not.
std::string FreeFileName(const std::string& folder, const std::string& base, const std::string& extension);

}  // namespace plat
