#pragma once
// Reading whole files, and telling a regular file from what else a name can stand for.
#include <cstddef>
#include <string>

namespace plat {

// True when `path` names a regular file, directly or through links.
bool IsRegularFile(const std::string& path);
// Every reader of a file asks this before it opens it: opening a pipe waits for a writer and
// opening a device can act on it. Raises 53 "File not found" or 76 "Path not found" when nothing
// is there, 75 "Path/File access error" when a folder, pipe, socket or device is.
void CheckRegularFile(const std::string& path);

// The whole file, checked first with CheckRegularFile. Raises run-time error 53, 76,
// 70 "Permission denied" or 57 "Device I/O error" as the system reports it, 75 for no regular file.
std::string ReadWholeFile(const std::string& path);
// The same, but no more than the first `maxBytes` bytes: a file too long to be what the caller
// expects is recognised without reading all of it.
std::string ReadFileStart(const std::string& path, size_t maxBytes);

}  // namespace plat
