#include "core/equipmentlookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <string>

#include "records/equipmenttables.h"
#include "platform/runtime/filestore.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// Looking a record up creates an empty table when there was none, as opening it for reading and
// writing does; the Options window then finds an empty table rather than no file, which reads
// the same. A table that is there (or a link of that name) is only read: never opened for
// writing, so a pipe of that name is not waited on and a link is not written through.
void CreateIfMissing(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int e = errno;
    if (e == EEXIST) return;
    plat::Raise(e == ENOENT ? plat::errPathNotFound : plat::FileErrorNumber(e));
  }
  ::close(fd);
}

}  // namespace

void FindEquipmentRecord(int32_t& id, EquipmentRecord& record) {
  const std::string path = EquipmentTableFilePath();
  CreateIfMissing(path);
  const std::string bytes = plat::ReadWholeFile(path);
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
