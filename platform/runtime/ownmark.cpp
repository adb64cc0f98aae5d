#include "platform/runtime/ownmark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/runtime/fileoperations.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

constexpr const char* kAttribute = "user.baymora.made";
// The first line of every mark, which also tells a later form of it from this one.
constexpr const char* kMagic = "baymora made 1";
// Where a file system takes no mark, the records of what the program made, in each lasting
// private temporary folder.
constexpr const char* kRecordsFolder = "Made files";
// A mark is a few lines and a path; anything longer is none of ours.
constexpr size_t kMarkMax = PATH_MAX + 256;

// A birth time of nothing at all is none: every file there would have the same one.
std::optional<FileIdentity> IdentityAt(int at, const char* path, int flags) {
  struct statx status {};
  if (::statx(at, path, flags, STATX_INO | STATX_BTIME, &status) != 0) return std::nullopt;
  FileIdentity file{makedev(status.stx_dev_major, status.stx_dev_minor), static_cast<ino_t>(status.stx_ino), std::nullopt};
  if ((status.stx_mask & STATX_BTIME) && (status.stx_btime.tv_sec != 0 || status.stx_btime.tv_nsec != 0))
    file.birth = timespec{static_cast<time_t>(status.stx_btime.tv_sec), static_cast<long>(status.stx_btime.tv_nsec)};
  return file;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(int fd) { return IdentityAt(fd, "", AT_EMPTY_PATH); }

std::optional<FileIdentity> IdentityOf(const std::string& path) { return IdentityAt(AT_FDCWD, path.c_str(), 0); }

bool MadeForFile(const OwnMark& mark, const FileIdentity& file) {
  return mark.targetBirth && file.birth && mark.targetInode != 0 && mark.targetDevice == file.device &&
         mark.targetInode == file.inode && mark.targetBirth->tv_sec == file.birth->tv_sec &&
         mark.targetBirth->tv_nsec == file.birth->tv_nsec;
}

std::string MarkedPath(const std::string& path) {
  char* real = ::realpath(FolderOf(path).c_str(), nullptr);
  if (!real) return path;
  const std::string resolved = JoinPath(real, std::filesystem::path(path).filename().string());
  std::free(real);
  return resolved;
}

namespace {

// The birth time follows the device and inode on their line: earlier builds read the two numbers
// and no more, so they read these marks as well, and the marks they made read here without it.
std::string TargetLines(const std::string& target, const struct stat* targetStatus, const std::optional<timespec>& birth) {
  std::ostringstream text;
  text << (targetStatus ? static_cast<unsigned long long>(targetStatus->st_dev) : 0ULL) << ' '
       << (targetStatus ? static_cast<unsigned long long>(targetStatus->st_ino) : 0ULL);
  if (targetStatus && birth) text << ' ' << static_cast<long long>(birth->tv_sec) << ' ' << birth->tv_nsec;
  text << '\n' << target;
  return text.str();
}

// Reads "MAGIC\n<first>\n<device> <inode>[ <birth seconds> <nanoseconds>]\n<target>" into
// `first` and `mark`.
bool Parse(const std::string& text, std::string& first, OwnMark& mark) {
  std::istringstream in(text);
  std::string magic, ids;
  if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, first) || !std::getline(in, ids)) return false;
  std::istringstream idStream(ids);
  unsigned long long device = 0, inode = 0;
  if (!(idStream >> device >> inode)) return false;
  mark.targetDevice = static_cast<dev_t>(device);
  mark.targetInode = static_cast<ino_t>(inode);
  long long seconds = 0, nanoseconds = 0;
  if (idStream >> seconds >> nanoseconds && nanoseconds >= 0 && nanoseconds < 1000000000)
    mark.targetBirth = timespec{static_cast<time_t>(seconds), static_cast<long>(nanoseconds)};
  const auto at = static_cast<size_t>(in.tellg());
  if (at == std::string::npos || at >= text.size()) return false;
  mark.target = text.substr(at);
  return true;
}

std::string RecordName(const struct stat& st) {
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// Up to kMarkMax bytes of the file `name` in the folder open as `folderFd`, never through a
// link; "" when there is none.
std::string ReadRecord(int folderFd, const char* name) {
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text(kMarkMax, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

// Removes the records whose file has gone or whose name leads to another file now.
void PruneRecords(const std::string& folder) {
  const auto isRecord = [](std::string_view name) { return !name.starts_with("."); };
  saving::ForEachEntry(folder, isRecord, [](int folderFd, const char* name) {
    std::string path;
    OwnMark mark;
    struct stat st {};
    if (!Parse(ReadRecord(folderFd, name), path, mark) || ::lstat(path.c_str(), &st) != 0 || RecordName(st) != name)
      ::unlinkat(folderFd, name, 0);
  });
}

// What the save knew of the file, recorded where a later run looks: its path and what it was
// made for, under its device and inode.
void Record(const struct stat& st, const std::string& path, const std::string& text) {
  try {
    const std::string folder = JoinPath(LastingTempFolder(), kRecordsFolder);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    PruneRecords(folder);
    const std::string record = JoinPath(folder, RecordName(st));
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string contents = std::string(kMagic) + "\n" + MarkedPath(path) + "\n" + text;
    const bool written = ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (!written) ::unlink(record.c_str());
  } catch (const RuntimeError&) {
    // No private folder to hold it: the file stays unmarked.
  }
}

}  // namespace

void PutOwnMark(int fd, const std::string& path, const std::string& target, const struct stat* targetStatus,
                const std::optional<timespec>& targetBirth) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  const std::string text = TargetLines(MarkedPath(target), targetStatus, targetBirth);
  const std::string value = std::string(kMagic) + "\n" + std::to_string(static_cast<unsigned long long>(st.st_ino)) + "\n" + text;
  if (::fsetxattr(fd, kAttribute, value.data(), value.size(), 0) == 0) return;
  Record(st, path, text);
}

std::optional<OwnMark> ReadOwnMark(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  std::string value(kMarkMax, '\0');
  const ssize_t size = ::fgetxattr(fd, kAttribute, value.data(), value.size());
  std::string first;
  OwnMark mark;
  if (size >= 0) {
    value.resize(static_cast<size_t>(size));
    // Put on this very file: a copy of it made with its attributes has an inode of its own.
    if (Parse(value, first, mark) && first == std::to_string(static_cast<unsigned long long>(st.st_ino))) return mark;
    return std::nullopt;
  }
  if (errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP) return std::nullopt;
  const std::string resolved = MarkedPath(path);
  for (const std::string& folder : LastingTempFolders()) {
    const int folderFd = ::open(JoinPath(folder, kRecordsFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) continue;
    const std::string record = ReadRecord(folderFd, RecordName(st).c_str());
    ::close(folderFd);
    // Recorded for this path: a file moved here from elsewhere, or a new one that took the inode
    // of one recorded, is not it.
    if (Parse(record, first, mark) && first == resolved) return mark;
  }
  return std::nullopt;
}

bool TakesNoMark(int fd) {
  return ::fgetxattr(fd, kAttribute, nullptr, 0) < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP);
}

void RemoveOwnMark(int fd) {
  // A file that had the attribute has no record.
  if (::fremovexattr(fd, kAttribute) == 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  for (const std::string& folder : LastingTempFolders()) {
    ::unlink(JoinPath(JoinPath(folder, kRecordsFolder), RecordName(st)).c_str());
  }
}

}  // namespace plat
