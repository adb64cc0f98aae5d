#pragma once
// The system calls a save is made of, each in one place: owning a descriptor, walking a folder,
// opening the file to be saved, following its links, copying contents and syncing them, and its
// access ACL.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace plat::saving {

// A descriptor that is closed when its owner goes, on every way out.
class OwnedFd {
public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { reset(); }
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor up to the caller, who closes it.
  int release() { return std::exchange(fd_, -1); }
  // Closes the one held and holds `fd` instead.
  void reset(int fd = -1);

private:
  int fd_ = -1;
};

// Calls `each` with the open folder and the name of every entry of `folder` that `matches` takes.
void ForEachEntry(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<void(int folderFd, const char* name)>& each);

// Opens the file `target` that a save writes, with `access` (O_WRONLY or O_RDWR), as the file
// that is there now: never through a link (a link that took its name meanwhile is refused with
// ELOOP), never waiting on a pipe (ENXIO where nothing reads it), never taking a terminal. The
// descriptor, or -1 with errno set.
int OpenTarget(const std::string& target, int access);

// The file `path` names: through a link, the file the link points to (there or not), through a
// chain of links the last one's. A loop of links raises 76 "Path not found", saying so.
std::string FileNamedBy(const std::string& path);

// Whether the file `path` is on a disk mounted read-only.
bool OnReadOnlyDisk(const std::string& path);

// Writes the whole contents of `from` over those of `to` from its start, cuts `to` to their
// length and syncs it.
void CopyContents(int from, int to);
// Makes a rename in `folder` lasting, where the file system can sync a folder.
void SyncFolder(const std::filesystem::path& folder);

// Gives the file `to` exactly the access ACL of the file `from`, or none where `from` has none
// (whatever the folder's default ACL gave it when it was made); false where `to` cannot have it.
// A file's ACL is part of its mode: set the mode after it.
bool CopyAccessAcl(int from, int to);
// Takes away any access ACL of `fd` (one its folder's default gave it): its mode alone then says
// who may use it.
void RemoveAccessAcl(int fd);

}  // namespace plat::saving
