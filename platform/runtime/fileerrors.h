#pragma once
// The run-time errors of reading and writing files: the number for a system error code, and the
// refusals of a save, each of which names the file or folder and the real cause.
#include <functional>
#include <string>

namespace plat {

// The run-time error number for a system error code (errno) met while reading or writing a file.
// A write past the file size limit (EFBIG) is 61 "Disk full", as a write onto a full disk.
int FileErrorNumber(int systemError);

// Every program of the suite calls this first: a write past the file size limit (ulimit -f)
// then fails with EFBIG, which its writer reports and cleans up after, instead of the system
// ending the program on the spot (SIGXFSZ) with half-written temporary files left behind.
void IgnoreFileSizeSignal();

namespace saving {

[[noreturn]] void RaiseFileError(int systemError);
// The same for the file `path` that the save met it on, where the bare number would not say the
// cause: the file is named, and said to be on a read-only disk, or one that may not be written.
[[noreturn]] void RaiseFileErrorAt(const std::string& path, int systemError);

// Whether a system error code is that of a full disk (no room, or no free inodes).
bool DiskFull(int systemError);
// Whether the error of a file that could not be made says that its folder may not be written.
bool FolderRefused(int systemError);
// The file `target` could be saved only where its folder `folder` may be written: the folder is
// the cause (on a read-only disk, the disk).
[[noreturn]] void RaiseFolderRefused(const std::string& target, const std::string& folder, int systemError);
// Another file (or something else) took the name of the one checked when the save began: it is
// not written through.
[[noreturn]] void RaiseReplaced(const std::string& target);
// The file `target` may be written but not read, which a write in place needs; `folder` is its
// folder where that may not be written either, else "".
[[noreturn]] void RaiseUnreadable(const std::string& target, const std::string& folder);

// Runs `body`, a step of a save that keeps its files in the private temporary folder
// `temporaryFolder` as the file's own folder `folder` may not be written (none where
// `temporaryFolder` is ""): a full disk that it meets is that folder's, and the refusal names it
// as full rather than the file's own folder or disk.
void NamingAFullTemporaryFolder(const std::string& temporaryFolder, const std::string& folder,
                                const std::function<void()>& body);

}  // namespace saving

}  // namespace plat
