#pragma once
// The files a save makes beside the file it saves (or in the private temporary folder): hidden,
// numbered temporary files and copies, locked while their save lasts; how they are named and
// made, and how those that a killed save left are found and removed.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plat::saving {

// Temporary numbers run from 0 to 999999999.
constexpr uint32_t kTemporaryNumbers = 1000000000u;

// What stands for NAME in the names of its temporary files and copies: NAME itself, or as much of
// it as leaves room for the rest within a name's 255 bytes, cut between two characters.
std::string TemporaryStem(const std::string& name);
// Whether `entry` is `head` followed by 1 to 10 digits and `tail`.
bool IsNumbered(std::string_view entry, const std::string& head, std::string_view tail);

// Calls `take` with new names `base` + "." + a number chosen at random + `tail`, until it takes
// one (it returns 0) or fails for another reason than the name being taken (it returns that
// errno; EEXIST is the name taken). The name taken, or "" with `error` set (EEXIST after a
// hundred names were taken).
std::string TakeNumberedName(const std::string& base, std::string_view tail,
                             const std::function<int(const std::string& name)>& take, int& error);

// A new file ".STEM.DIGITS.tmp" in `folder` for NAME, of mode `mode` (less the umask), open for
// reading and writing and locked until the descriptor closes (or the process ends), so a live save
// is no leftover. The descriptor, or -errno when none could be made (-EEXIST after a hundred names
// taken).
int MakeLockedTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& made);

// Calls `each` with the open folder and the name of every entry of `folder` that `matches` takes.
void ForEachEntry(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<void(int folderFd, const char* name)>& each);
// Removes the entries of `folder` that `matches` takes, where each is a regular file that nobody
// holds locked (a save under way holds its files locked).
void RemoveUnheld(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& matches);
// Removes the temporary files of earlier saves of `name` in `folder` that nobody holds locked:
// those of saves that were killed before their rename.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name);

// The lasting private temporary folder (LastingTempFolder), "" where there is none to be had.
std::string LastingTempFolderOrNone();

}  // namespace plat::saving
