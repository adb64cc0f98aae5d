#pragma once
// The registry of the tools library: a per-user tree of keys and typed values under the four
// predefined root keys, kept in one text file in the user's configuration folder. Every call
// reads the file afresh (another process may have changed it); every change is made under a
// lock and written to a temporary file that is then renamed over the old one, so a failed write
// leaves the old tree as it was. Key and value names compare without regard to the case of the
// letters A to Z and keep the case they were created with.
//
// Results are the system error codes that callers of a registry expect: 0 for success, 2 for a
// key or value that is not there, 5 for a refused write, and so on (RegError).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The predefined root keys, as the 32-bit handles callers pass.
inline constexpr uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr uint32_t kHkeyUsers = 0x80000003u;

// Value types.
enum RegType : uint32_t {
  kRegNone = 0,
  kRegSz = 1,
  kRegExpandSz = 2,
  kRegBinary = 3,
  kRegDword = 4,
  kRegMultiSz = 7,
};

enum RegError : int32_t {
  kRegOk = 0,
  kRegNotFound = 2,       // no such key or value
  kRegAccessDenied = 5,   // the file cannot be written, or a root key or a key with subkeys deleted
  kRegInvalidHandle = 6,  // not a predefined root key
  kRegWriteFault = 29,    // the file could not be written for another reason
  kRegDiskFull = 112,
  kRegBadPathName = 161,  // an empty, "." or ".." key name in the path
  kRegCorrupt = 1009,     // the file is damaged: nothing is read from it or written over it
  kRegBadKey = 1010,      // a key name or path beyond the limits below
  kRegNoResources = 1450,  // the change would make the file larger than a registry file may be
};

// A key path below a root key holds names of at most 255 bytes each, and at most 1023 bytes in
// all with its backslashes, so it is at most 512 keys deep: every key is a line of the file that
// names its path, so these bound a line, and the reader holds a file to them too.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxRegistryFileSize = 64u << 20;
inline constexpr size_t kMaxKeyPathLength = 1023;

struct RegValue {
  uint32_t type = kRegSz;
  std::string data;  // the value's bytes as stored (a text with its closing NUL)
};

class RegistryStore {
public:
  // The user's registry file: the configuration folder of the settings, "Registry.txt".
  static std::string DefaultPath();

  // A file larger than `maxFileSize` is no registry this program wrote: it is neither read nor
  // replaced, and no change makes the file larger than that.
  explicit RegistryStore(std::string path = DefaultPath(), size_t maxFileSize = kMaxRegistryFileSize);

  // Whether the key `subkey` (backslash-separated, "" for the root key itself) exists.
  int32_t OpenKey(uint32_t root, std::string_view subkey) const;
  // The value `name` ("" is the key's default value) of an existing key.
  int32_t QueryValue(uint32_t root, std::string_view subkey, std::string_view name, RegValue& value) const;

  // Creates the key and any missing keys above it, then sets the value.
  int32_t SetValue(uint32_t root, std::string_view subkey, std::string_view name, const RegValue& value);
  // Creates the key and any missing keys above it.
  int32_t CreateKey(uint32_t root, std::string_view subkey);
  int32_t DeleteValue(uint32_t root, std::string_view subkey, std::string_view name);
  // Deletes a key without subkeys; a key with subkeys, or a root key, is refused with 5.
  int32_t DeleteKey(uint32_t root, std::string_view subkey);

  const std::string& path() const { return path_; }
  // Why the last call that failed with kRegCorrupt or a write error failed, for a message.
  const std::string& problem() const { return problem_; }

private:
  struct Tree;
  template <typename Change>
  int32_t Modify(Change change);
  int32_t Load(Tree& tree) const;

  std::string path_;
  size_t maxFileSize_;
  mutable std::string problem_;
};

}  // namespace plat
