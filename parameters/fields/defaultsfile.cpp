/*
 * Reads, patches and writes back the defaults file. ReadDefaultsFile gives the current bytes, or
 * an empty string when the file does not exist. PutRecordOne lays the packed record over the start
 * of those bytes. ReplaceDefaultsFile hands the result to the program-file writer, which calls
 * back with the path to replace.
 */
#include "parameters/fields/defaultsfile.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/paths.h"

namespace bym {

std::string DefaultsFilePath() { return plat::ProgramFileToRead(kDefaultsFileName); }

std::string ReadDefaultsFile(const std::string& path) {
  struct stat info {};
  // Only a missing file counts as empty. A stat failure for any other reason falls through to
  // ReadWholeFile, which raises the read error.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return {};  // the write creates it
  return plat::ReadWholeFile(path);
}

void PutRecordOne(std::string& bytes, const ProjectRecord& record) {
  const PackedProjectRecord packed = PackRecord(record);
  // Growing only when shorter keeps every byte past packed.size(), so later records survive. An
  // empty string becomes exactly one packed record.
  if (bytes.size() < packed.size()) bytes.resize(packed.size());
  bytes.replace(0, packed.size(), reinterpret_cast<const char*>(packed.data()), packed.size());
}

std::string ReplaceDefaultsFile(const std::string& bytes) {
  return plat::WriteProgramFile(kDefaultsFileName, [&](const std::string& path) { plat::ReplaceFile(path, bytes); });
}

}  // namespace bym
