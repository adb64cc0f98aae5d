#pragma once
// The files a save makes beside the file it saves (or in the private temporary folder): hidden
// temporary files and copies, locked while their save lasts and marked as the program's own
// (ownmark.h); how they are named and made, and how those that a killed save left are found and
// removed. A file of the same shape of name that the program did not make is never touched.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/ownmark.h"

namespace plat::saving {

// What stands for NAME in the names of its temporary files and copies: NAME itself, or as much of
// it as leaves room for the rest within a name's 255 bytes, cut between two characters. Two long
// names that begin alike share it; the mark tells their files apart.
std::string MadeStem(const std::string& name);
// Whether `entry` is `head` followed by a made file's number and `tail`.
bool IsMadeName(std::string_view entry, const std::string& head, std::string_view tail);
// Whether `entry` is a name and a dot followed by a made file's number and `tail`, whatever name.
bool IsMadeNameOfAny(std::string_view entry, std::string_view tail);

// Calls `take` with new names `base` + "." + a made file's number (chosen at random) + `tail`,
// until it takes one (it returns 0) or fails for another reason than the name being taken (it
// returns that errno; EEXIST is the name taken). The name taken, or "" with `error` set (EEXIST
// after a hundred names were taken).
std::string TakeMadeName(const std::string& base, std::string_view tail,
                         const std::function<int(const std::string& name)>& take, int& error);

// A new temporary file in `folder` for the file `target` (of status `targetStatus`, null where it
// is not there), named after it ".STEM.NUMBER.tmp" and marked as made for it; of mode `mode`
// (less the umask), open for reading and writing and locked until the descriptor closes (or the
// process ends), so a live save is no leftover. The descriptor, or -errno when none could be made
// (-EEXIST after a hundred names taken).
int MakeLockedTemporary(const std::string& folder, const std::string& target, const struct stat* targetStatus,
                        mode_t mode, std::string& made);

// Whether a file of mark `mark` that lies in `folder` was made for the file `target`: beside it,
// for a file of its name (the folder may have been renamed since); elsewhere (the private
// temporary folder), for its path (MarkedPath).
bool MadeFor(const OwnMark& mark, const std::string& folder, const std::string& target);

// Calls `each` for every regular file of `folder` whose name `matches` takes, open for reading as
// `fd`, with the program's mark where it carries one (else null).
void ForEachNamedFile(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                      const std::function<void(int folderFd, const char* name, int fd, const struct stat& st,
                                               const OwnMark* mark)>& each);
// The same for those of them alone that carry the program's mark.
void ForEachMadeFile(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                     const std::function<void(int folderFd, const char* name, int fd, const struct stat& st,
                                              const OwnMark& mark)>& each);
// Removes those of them that `made` takes and that nobody holds locked (a save under way holds
// its files locked).
void RemoveUnheld(const std::string& folder, const std::function<bool(std::string_view)>& matches,
                  const std::function<bool(const OwnMark&)>& made);
// Removes the temporary files of earlier saves of `target` in `folder` that nobody holds locked:
// those of saves that were killed before their rename.
void RemoveLeftovers(const std::string& folder, const std::string& target);

// The lasting private temporary folder (LastingTempFolder), "" where there is none to be had.
std::string LastingTempFolderOrNone();

}  // namespace plat::saving
