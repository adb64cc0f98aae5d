#include "platform/runtime/madefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/runtime/fileoperations.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat::saving {

namespace {

// The longest name a folder takes, in bytes. A temporary file's name adds two dots, a number of
// at most nine digits and ".tmp" to the name it stands for.
constexpr size_t kNameMax = 255;
constexpr size_t kTemporaryNameExtra = 2 + 9 + 4;

}  // namespace

// What stands for NAME in the names of its temporary files: NAME itself, or as much of it as
// leaves room for the rest within a name's 255 bytes, cut between two characters. So every name
// a folder takes can be saved; two long names that begin alike share their leftovers, which only
// ever removes the files of saves that were killed.
std::string TemporaryStem(const std::string& name) {
  const size_t room = kNameMax - kTemporaryNameExtra;
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

bool IsNumbered(std::string_view entry, const std::string& head, std::string_view tail) {
  if (entry.size() <= head.size() + tail.size() || !entry.starts_with(head) || !entry.ends_with(tail)) return false;
  const std::string_view digits = entry.substr(head.size(), entry.size() - head.size() - tail.size());
  return digits.size() <= 10 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// ".STEM." followed by 1 to 10 digits and ".tmp": the temporary files of saves of NAME.
bool IsTemporaryOf(std::string_view entry, const std::string& name) {
  return IsNumbered(entry, "." + TemporaryStem(name) + ".", ".tmp");
}

}  // namespace

std::string TakeNumberedName(const std::string& base, std::string_view tail,
                             const std::function<int(const std::string& name)>& take, int& error) {
  std::random_device random;
  for (int attempt = 0; attempt <= 100; ++attempt) {
    const std::string name = base + "." + std::to_string(random() % kTemporaryNumbers) + std::string(tail);
    error = take(name);
    if (error == 0) return name;
    if (error != EEXIST) return {};
  }
  return {};
}

// Another save's clean-up may have taken the new file in the instant before; it removes it then,
// and another name is tried. A file system without locks has no clean-up either (it takes no
// lock on a leftover).
int MakeLockedTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& made) {
  OwnedFd opened;
  int error = 0;
  made = TakeNumberedName(JoinPath(folder, "." + TemporaryStem(name)), ".tmp", [&](const std::string& candidate) {
    OwnedFd fd(::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd) return errno;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EEXIST;
    opened = std::move(fd);
    return 0;
  }, error);
  return made.empty() ? -error : opened.release();
}

void ForEachEntry(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<void(int folderFd, const char* name)>& each) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (matches(entry->d_name)) each(dirFd, entry->d_name);
  }
  ::closedir(dir);
}

void RemoveUnheld(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches) {
  ForEachEntry(folder, matches, [](int dirFd, const char* name) {
    const OwnedFd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return;
    struct stat opened {};
    struct stat named {};
    // Only the regular file still under that name, and only when no save holds it.
    if (::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(dirFd, name, 0);
  });
}

void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name) {
  RemoveUnheld(folder, [&](std::string_view entry) { return IsTemporaryOf(entry, name); });
}

std::string LastingTempFolderOrNone() {
  try {
    return LastingTempFolder();
  } catch (const RuntimeError&) {
    return {};
  }
}

}  // namespace plat::saving
