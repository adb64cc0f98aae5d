#pragma once
// What both ways of saving a file share (the replacement by rename in filestore.cpp and the write
// in place in inplacewrite.cpp): the hidden, numbered, locked files a save makes beside the file
// it saves, the removal of those a killed save left, copying and syncing, the file a name leads
// to, and the run-time errors a save raises.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plat::saving {

[[noreturn]] void RaiseFileError(int systemError);

// Temporary numbers run from 0 to 999999999.
constexpr uint32_t kTemporaryNumbers = 1000000000u;

// What stands for NAME in the names of its temporary files and copies: NAME itself, or as much of
// it as leaves room for the rest within a name's 255 bytes, cut between two characters.
std::string TemporaryStem(const std::string& name);
// Whether `entry` is `head` followed by 1 to 10 digits and `tail`.
bool IsNumbered(std::string_view entry, const std::string& head, std::string_view tail);

// A new file ".STEM.DIGITS.tmp" in `folder` for NAME, of mode `mode` (less the umask), open for
// reading and writing and locked until the descriptor closes (or the process ends), so a live save
// is no leftover. The descriptor, or -errno when none could be made (-EEXIST after a hundred names
// taken).
int MakeLockedTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& made);
// Calls `each` with the open folder and the name of every entry of `folder` that `matches` takes.
void ForEachEntry(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<void(int folderFd, const char* name)>& each);
// Removes the entries of `folder` that `matches` takes, where each is a regular file that nobody
// holds locked (a save under way holds its files locked).
void RemoveUnheld(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches);
// Removes the temporary files of earlier saves of `name` in `folder` that nobody holds locked:
// those of saves that were killed before their rename.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name);
// Makes a rename in `folder` lasting, where the file system can sync a folder.
void SyncFolder(const std::filesystem::path& folder);

// The file `path` names: through a link, the file the link points to (there or not), through a
// chain of links the last one's. A loop of links raises 76 "Path not found", saying so.
std::string FileNamedBy(const std::string& path);

// Writes the whole contents of `from` over those of `to` from its start, cuts `to` to their
// length and syncs it.
void CopyContents(int from, int to);

// Gives the file `to` exactly the access ACL of the file `from`, or none where `from` has none
// (whatever the folder's default ACL gave it when it was made); false where `to` cannot have it.
// A file's ACL is part of its mode: set the mode after it.
bool CopyAccessAcl(int from, int to);
// Takes away any access ACL of `fd` (one its folder's default gave it): its mode alone then says
// who may use it.
void RemoveAccessAcl(int fd);

// Whether the error of a file that could not be made says that its folder may not be written.
bool FolderRefused(int systemError);
// A file that could be saved only where its folder may be written: the folder is the cause.
[[noreturn]] void RaiseFolderRefused(const std::string& folder, int systemError);
// Another file (or something else) took the name of the one checked when the save began: it is
// not written through.
[[noreturn]] void RaiseReplaced(const std::string& target);
// A save that keeps its files in the private temporary folder `temporaryFolder` (as the file's
// own folder `folder` may not be written) met a full disk there: that folder is named.
[[noreturn]] void RaiseTemporaryFolderFull(const std::string& temporaryFolder, const std::string& folder);
// The file `target` may be written but not read, which a write in place needs; `folder` is its
// folder where that may not be written either, else "".
[[noreturn]] void RaiseUnreadable(const std::string& target, const std::string& folder);
// Whether a system error code is that of a full disk (no room, or no free inodes).
bool DiskFull(int systemError);

// The lasting private temporary folder (LastingTempFolder), "" where there is none to be had.
std::string PrivateFolderOrNone();

}  // namespace plat::saving
