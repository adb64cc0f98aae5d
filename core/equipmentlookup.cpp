#include "core/equipmentlookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "records/equipmenttables.h"
#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// Error `number` with `description` (its standard one when empty), followed by what became of the
// table at `path`: ": the equipment table file "PATH" WHAT".
[[noreturn]] void RaiseForTable(int number, const std::string& path, const std::string& what,
                                std::string description = {}) {
  if (description.empty()) description = plat::ErrorDescription(number);
  plat::Raise(number, description + ": the equipment table file \"" + path + "\" " + what);
}

// Reading the table creates an empty one when there was none, as opening it for reading and
// writing does; the Options window then finds an empty table rather than no file, which reads
// the same. A table that is there (or a link of that name) is only read: never opened for
// writing, so a pipe of that name is not waited on, a link is not written through, and a table
// the user may only read (an installed program's) is read as any other.
void CreateIfMissing(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return;
  if (errno != ENOENT) {
    const int e = errno;
    RaiseForTable(plat::FileErrorNumber(e), path, std::string("could not be looked up (") + std::strerror(e) + ")");
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  const int e = errno;
  if (e == EEXIST) return;
  if (e == ENOENT) RaiseForTable(plat::errPathNotFound, path, "is missing, and so is its folder");
  if (e == EACCES || e == EPERM || e == EROFS)
    RaiseForTable(plat::errPermissionDenied, path, "is missing and cannot be made: its folder may not be written");
  RaiseForTable(plat::FileErrorNumber(e), path, std::string("is missing and could not be made (") + std::strerror(e) + ")");
}

}  // namespace

std::string ReadEquipmentTableFile(const std::string& path) {
  CreateIfMissing(path);
  try {
    return plat::ReadWholeFile(path);
  } catch (const plat::RuntimeError& e) {
    RaiseForTable(e.number(), path, e.number() == plat::errPermissionDenied ? "may not be read" : "could not be read",
                  e.description());
  }
}

void FindEquipmentRecord(int32_t& id, EquipmentRecord& record) {
  const std::string path = EquipmentTableFilePath();
  const std::string bytes = ReadEquipmentTableFile(path);
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (size_t n = 0; n < RecordCount(file); ++n) {
    record = RecordAt(file, n);
    if (record.EquipmentId != id) continue;
    // Its numbers go into a project's parameters, the status bar and the bill of materials.
    if (!NumbersFinite(record))
      plat::Raise(plat::errPathFileAccess,
                  EquipmentTableDamageMessage(path, "record " + std::to_string(n + 1) + " holds a number that is not finite"));
    return;
  }
  id = 0;
}

}  // namespace bym
