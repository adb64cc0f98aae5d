#include "platform/runtime/madefiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/runtime/fileoperations.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"

namespace plat::saving {

namespace {

// A made file's number: "~bym" and twelve hexadecimal digits, a shape that marks the name as
// the program's to the eye (the mark itself is what counts).
constexpr std::string_view kNumberHead = "~bym";
constexpr size_t kNumberDigits = 12;
// The longest name a folder takes, in bytes. A temporary file's name adds two dots, the number
// and ".tmp" to the name it stands for.
constexpr size_t kNameMax = 255;
constexpr size_t kMadeNameExtra = 2 + kNumberHead.size() + kNumberDigits + 4;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string RandomNumber() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device random;
  std::string number(kNumberHead);
  for (size_t k = 0; k < kNumberDigits; ++k) number += kDigits[random() % 16];
  return number;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// So every name a folder takes can be saved.
std::string MadeStem(const std::string& name) {
  const size_t room = kNameMax - kMadeNameExtra;
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

bool IsMadeName(std::string_view entry, const std::string& head, std::string_view tail) {
  if (entry.size() != head.size() + kNumberHead.size() + kNumberDigits + tail.size() || !entry.starts_with(head) ||
      !entry.ends_with(tail))
    return false;
  const std::string_view number = entry.substr(head.size(), kNumberHead.size() + kNumberDigits);
  return number.starts_with(kNumberHead) && std::all_of(number.begin() + kNumberHead.size(), number.end(), IsHexDigit);
}

bool IsMadeNameOfAny(std::string_view entry, std::string_view tail) {
  const size_t size = kNumberHead.size() + kNumberDigits + tail.size();
  if (entry.size() < size + 2 || entry[entry.size() - size - 1] != '.') return false;
  return IsMadeName(entry, std::string(entry.substr(0, entry.size() - size)), tail);
}

std::string TakeMadeName(const std::string& base, std::string_view tail,
                         const std::function<int(const std::string& name)>& take, int& error) {
  for (int attempt = 0; attempt <= 100; ++attempt) {
    const std::string name = base + "." + RandomNumber() + std::string(tail);
    error = take(name);
    if (error == 0) return name;
    if (error != EEXIST) return {};
  }
  return {};
}

// Another save's clean-up may have taken the new file in the instant before; it removes it then,
// and another name is tried. A file system without locks has no clean-up either (it takes no
// lock on a leftover).
int MakeLockedTemporary(const std::string& folder, const std::string& target, const struct stat* targetStatus,
                        mode_t mode, std::string& made) {
  OwnedFd opened;
  int error = 0;
  made = TakeMadeName(JoinPath(folder, "." + MadeStem(NameOf(target))), ".tmp", [&](const std::string& candidate) {
    OwnedFd fd(::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd) return errno;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EEXIST;
    opened = std::move(fd);
    return 0;
  }, error);
  if (made.empty()) return -error;
  PutOwnMark(opened.get(), made, target, targetStatus);
  return opened.release();
}

bool MadeFor(const OwnMark& mark, const std::string& folder, const std::string& target) {
  if (folder == FolderOf(target)) return NameOf(mark.target) == NameOf(target);
  return mark.target == MarkedPath(target);
}

void ForEachNamedFile(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                      const std::function<void(int folderFd, const char* name, int fd, const struct stat& st,
                                               const OwnMark* mark)>& each) {
  ForEachEntry(folder, matches, [&](int dirFd, const char* name) {
    const OwnedFd fd(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const std::optional<OwnMark> mark = ReadOwnMark(fd.get(), JoinPath(folder, name));
    each(dirFd, name, fd.get(), st, mark ? &*mark : nullptr);
  });
}

void ForEachMadeFile(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                     const std::function<void(int folderFd, const char* name, int fd, const struct stat& st,
                                              const OwnMark& mark)>& each) {
  ForEachNamedFile(folder, matches, [&](int dirFd, const char* name, int fd, const struct stat& st, const OwnMark* mark) {
    if (mark) each(dirFd, name, fd, st, *mark);
  });
}

void RemoveUnheld(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<bool(const OwnMark&)>& made) {
  ForEachMadeFile(folder, matches, [&](int dirFd, const char* name, int fd, const struct stat& st, const OwnMark& mark) {
    struct stat named {};
    // Only the file still under that name, and only when no save holds it. Its mark goes with
    // it, once it has gone: one that could not be removed stays the program's.
    if (made(mark) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == st.st_dev && named.st_ino == st.st_ino && ::unlinkat(dirFd, name, 0) == 0)
      RemoveOwnMark(fd);
  });
}

void RemoveLeftovers(const std::string& folder, const std::string& target) {
  const std::string head = "." + MadeStem(NameOf(target)) + ".";
  RemoveUnheld(folder, [&](std::string_view entry) { return IsMadeName(entry, head, ".tmp"); },
               [&](const OwnMark& mark) { return MadeFor(mark, folder, target); });
}

std::string LastingTempFolderOrNone() {
  try {
    return LastingTempFolder();
  } catch (const RuntimeError&) {
    return {};
  }
}

}  // namespace plat::saving
