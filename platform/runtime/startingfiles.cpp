/*
 * Decides whether the build's file may take the place of `target` by comparing it with the record
 * of what the last build put there.
 */
#include "platform/runtime/startingfiles.h"

#include <algorithm>
#include <filesystem>

#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"

namespace plat {

StartingFile InstallStartingFile(std::string_view made, const std::string& target, const std::string& record) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(target, ec);
  if (!std::filesystem::exists(status)) {
    ReplaceFile(target, made);
    ReplaceFile(record, made);
    return StartingFile::Installed;
  }
  // A folder, a pipe or a link to nothing in its place is nothing the build made.
  if (!IsRegularFile(target)) return StartingFile::KeptOwn;
  const std::string previous = IsRegularFile(record) ? ReadWholeFile(record) : std::string();
  // Reading one byte more than either content holds keeps a longer file from comparing equal to a
  // shorter one.
  const std::string present = ReadFileStart(target, std::max(made.size(), previous.size()) + 1);
  if (present == made) {
    if (previous != made) ReplaceFile(record, made);
    return StartingFile::Current;
  }
  // Without a record, a file unlike this build's cannot be shown to be an earlier build's, so it
  // stays.
  if (!IsRegularFile(record) || present != previous) return StartingFile::KeptOwn;
  ReplaceFile(target, made);
  ReplaceFile(record, made);
  return StartingFile::Updated;
}

}  // namespace plat
