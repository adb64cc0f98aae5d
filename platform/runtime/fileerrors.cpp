/*
 * Maps system error codes met while reading or writing files to run-time error numbers, and raises
 * the refusals of a save with descriptions that name the file or folder. FileErrorNumber is the
 * shared table. RaiseFileErrorAt and RaiseFolderRefused word the read-only and refused cases
 * themselves and fall back to the bare number otherwise. NamingAFullTemporaryFolder rewords only a
 * Disk full error raised inside its body and lets every other error through.
 */
#include "platform/runtime/fileerrors.h"

#include <cerrno>
#include <csignal>

#include "platform/runtime/runtimeerror.h"

namespace plat {

int FileErrorNumber(int systemError) {
  switch (systemError) {
    case ENOENT:
      return errFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return errPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return errPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return errDiskFull;
    case EISDIR:
      return errPathFileAccess;
    case EIO:
      return errDeviceIO;
    // Any code not listed gets the same number as EISDIR, so no system error goes without a
    // run-time number.
    default:
      return errPathFileAccess;
  }
}

// The signal is ignored for the whole process, so from then on an oversize write returns EFBIG,
// which the table above turns into errDiskFull.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace saving {

void RaiseFileError(int systemError) { Raise(FileErrorNumber(systemError)); }

void RaiseFileErrorAt(const std::string& path, int systemError) {
  // EROFS is checked before EACCES and EPERM so a read-only disk gets its own wording; both raise
  // errPermissionDenied, and every other code gets only the bare number.
  if (systemError == EROFS)
    Raise(errPermissionDenied, ErrorDescription(errPermissionDenied) + ": \"" + path + "\" is on a read-only disk");
  if (systemError == EACCES || systemError == EPERM)
    Raise(errPermissionDenied, ErrorDescription(errPermissionDenied) + ": \"" + path + "\" may not be written");
  RaiseFileError(systemError);
}

bool DiskFull(int systemError) { return systemError == ENOSPC || systemError == EDQUOT; }

bool FolderRefused(int systemError) { return systemError == EACCES || systemError == EPERM || systemError == EROFS; }

void RaiseFolderRefused(const std::string& target, const std::string& folder, int systemError) {
  // On a read-only disk the disk, not the folder, is the cause, so RaiseFileErrorAt words it and
  // never returns; otherwise the number follows the code, as EACCES gives errPermissionDenied.
  if (systemError == EROFS) RaiseFileErrorAt(target, systemError);
  const int number = FileErrorNumber(systemError);
  Raise(number, ErrorDescription(number) + ": \"" + target + "\" cannot be saved: its folder \"" + folder +
                    "\" may not be written");
}

void RaiseReplaced(const std::string& target) {
  Raise(errPathFileAccess,
        ErrorDescription(errPathFileAccess) + ": \"" + target + "\" was replaced by another file while it was being saved");
}

void RaiseUnreadable(const std::string& target, const std::string& folder) {
  std::string description = ErrorDescription(errPermissionDenied) + ": \"" + target + "\" may not be read, which its save needs";
  if (!folder.empty()) description += ", as its folder \"" + folder + "\" may not be written";
  Raise(errPermissionDenied, description);
}

void NamingAFullTemporaryFolder(const std::string& temporaryFolder, const std::string& folder,
                                const std::function<void()>& body) {
  try {
    body();
  } catch (const RuntimeError& error) {
    // Without a temporary folder, or for any error but errDiskFull, the error is rethrown
    // unchanged.
    if (temporaryFolder.empty() || error.number() != errDiskFull) throw;
    Raise(errDiskFull, ErrorDescription(errDiskFull) + ": the temporary folder \"" + temporaryFolder +
                           "\" is full (the save needs room there, as the folder \"" + folder + "\" may not be written)");
  }
}

}  // namespace saving

}  // namespace plat
