/*
 * Keeps a registry of keys and typed values in one text file, which is read whole for each call
 * and rewritten whole for each change. Every public call first checks the root handle and splits
 * the subkey path. Load then builds a Tree of Key nodes from the file. Reads search that tree and
 * return; changes go through Modify, which takes a lock file, loads, applies the change,
 * serialises and replaces the file. No tree is kept between calls, so each call sees what other
 * programs wrote before it, and problem_ is set to a description whenever reading or writing
 * fails.
 */
#include "platform/runtime/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"

namespace plat {

// The file, line by line:
//   ZorYltTools01 registry 1                  the first line, always
//   [HKEY_CURRENT_USER\Software\Key]          a key, from its root key down
//   name 1 61620000                           a value of the key above: name, type, bytes in hex
//   @ 1 00                                    the key's default value
// Names are written with %XX for every byte outside the printable ASCII letters and signs and
// for "%", "@", "\", "[" and "]", so a name may hold any byte and still read back the same.
// Every key below a root key has its own line, after the line of the key above it, so empty keys
// are kept and each line of a key makes one key: the tree in memory grows with the file, never
// with the depth of a path.
namespace {

// Load refuses any other first line as damaged, and Serialised always writes this one first.
constexpr std::string_view kHeader = "ZorYltTools01 registry 1";

// Both maps are keyed by the ASCII-lowercased name, so lookups ignore case, while the spelling
// given is kept to be written back. Subkeys are owned by unique_ptr, so erasing one entry frees
// the whole branch below it.
struct Key {
  std::string name;  // as created
  std::map<std::string, std::pair<std::string, RegValue>> values;  // by folded name
  std::map<std::string, std::unique_ptr<Key>> subkeys;              // by folded name
};

struct RootKey {
  uint32_t handle;
  const char* name;
};
// The order here fixes each root's index in Tree::roots and the order in which roots are written;
// RootIndex and Load turn a handle or a written root name into that index.
constexpr RootKey kRoots[] = {{kHkeyClassesRoot, "HKEY_CLASSES_ROOT"},
                              {kHkeyCurrentUser, "HKEY_CURRENT_USER"},
                              {kHkeyLocalMachine, "HKEY_LOCAL_MACHINE"},
                              {kHkeyUsers, "HKEY_USERS"}};

// Only A to Z are folded, so "Key" and "KEY" are one key, while names that differ only in bytes
// above 0x7F stay distinct.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Gives -1 for a handle not in kRoots. Every public call checks this first, because Tree::Find
// indexes roots with the result unchecked.
int RootIndex(uint32_t handle) {
  for (size_t k = 0; k < std::size(kRoots); ++k)
    if (kRoots[k].handle == handle) return static_cast<int>(k);
  return -1;
}

// Keeps a key path within the limits as its names are added.
class PathLimits {
public:
  // False when `name` makes the path too deep or too long, or is itself too long.
  bool Add(std::string_view name) {
    // A separator counts only between names: "Software" gives 8, then adding "Key" gives 8 + 1 + 3
    // = 12.
    length_ += (length_ > 0 ? 1 : 0) + name.size();
    // The total is checked after adding, so the name that crosses the limit is the one refused.
    return name.size() <= kMaxKeyNameLength && length_ <= kMaxKeyPathLength;
  }

private:
  size_t length_ = 0;
};

// The key names of a path into `names`. A trailing backslash is allowed; an empty name, "." or
// ".." is not (kRegBadPathName), so a path names one key of the tree and nothing else; nor is a
// path beyond the limits (kRegBadKey).
int32_t SplitPath(std::string_view path, std::vector<std::string>& names) {
  names.clear();
  // An empty path gives no names and so stands for the root key itself.
  if (path.empty()) return kRegOk;
  // Only one trailing backslash is dropped: a path ending in two still ends in an empty name, and
  // so does one that starts with a backslash; both are refused.
  if (path.back() == '\\') path.remove_suffix(1);
  PathLimits limits;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    const std::string_view name = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (name.empty() || name == "." || name == "..") return kRegBadPathName;
    if (!limits.Add(name)) return kRegBadKey;
    names.emplace_back(name);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return kRegOk;
}

bool NeedsEscape(unsigned char c) {
  // The blank separates the fields of a value line, and the five signs are the format's markers: %
  // starts an escape, @ names the default value, the backslash separates keys and the brackets
  // frame a key line.
  return c <= 0x20 || c >= 0x7F || c == '%' || c == '@' || c == '\\' || c == '[' || c == ']';
}

// A name "a b" is written "a%20b"; the digits are upper case, and Unescaped reads either case.
std::string Escaped(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A raw byte that Escaped would have escaped is refused, so text the writer could not have
// produced counts as damage.
std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '%') {
      if (NeedsEscape(static_cast<unsigned char>(text[k]))) return std::nullopt;
      out += text[k];
      continue;
    }
    // A '%' needs two characters after it: for "%2" at the end, 0 + 2 >= 2 refuses it, while "%20"
    // passes.
    if (k + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[k + 1]), low = HexDigit(text[k + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    k += 2;
  }
  return out;
}

// Empty text gives empty data, so a value with no bytes, written as "name 1 " with a trailing
// blank, reads back as it was.
std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (size_t k = 0; k < text.size(); k += 2) {
    const int high = HexDigit(text[k]), low = HexDigit(text[k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// When create is true and nothing matches, a child is made with the name as given, so the first
// spelling of a key is the one kept; later calls with other case reach the same node.
Key* Child(Key& key, const std::string& name, bool create) {
  const std::string folded = Folded(name);
  auto it = key.subkeys.find(folded);
  if (it != key.subkeys.end()) return it->second.get();
  if (!create) return nullptr;
  auto child = std::make_unique<Key>();
  child->name = name;
  Key* made = child.get();
  key.subkeys.emplace(folded, std::move(child));
  return made;
}

// The key's lines and those of every key below it; `path` is the key's path as written, and is
// given back as it came.
void Write(const Key& key, std::string& path, bool isRoot, std::string& out) {
  if (!isRoot || !key.values.empty()) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [folded, named] : key.values) {
      const std::string& name = named.first;
      // The default value, whose name is empty, is written as "@"; a value actually named "@" is
      // escaped to "%40", so the two never mix.
      out += name.empty() ? std::string("@") : Escaped(name);
      out += ' ';
      out += std::to_string(named.second.type);
      out += ' ';
      out += ToHex(named.second.data);
      out += '\n';
    }
  }
  const size_t length = path.size();
  for (const auto& [folded, child] : key.subkeys) {
    path += '\\';
    path += Escaped(child->name);
    Write(*child, path, false, out);
    // Trims the child's part off again, so the caller's path comes back as it was given.
    path.resize(length);
  }
}

int32_t WriteErrorCode(int number) {
  switch (number) {
    case errPermissionDenied: return kRegAccessDenied;
    case errDiskFull: return kRegDiskFull;
    default: return kRegWriteFault;
  }
}

// Holds an exclusive lock on the registry's lock file while a change is read, made and written,
// so two programs changing the registry at once do not lose each other's changes.
class WriteLock {
public:
  explicit WriteLock(const std::string& path) {
    // A separate lock file keeps the lock apart from the registry file that ReplaceFile writes.
    // With O_NOFOLLOW, a link at the lock path fails the open, and that failure becomes error_.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    // Blocks until every other holder closes its descriptor, retrying when a signal interrupts the
    // wait. The lock ends when the destructor closes the descriptor.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        break;
      }
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  int error() const { return error_; }

private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace

struct RegistryStore::Tree {
  Key roots[std::size(kRoots)];

  // The root must be valid, which callers check. With create false, this returns nullptr at the
  // first missing name; with create true, it never does. No names give the root key.
  Key* Find(uint32_t root, const std::vector<std::string>& names, bool create) {
    Key* key = &roots[RootIndex(root)];
    for (const std::string& name : names) {
      key = Child(*key, name, create);
      if (!key) return nullptr;
    }
    return key;
  }

  std::string Serialised() const {
    std::string out = std::string(kHeader) + "\n";
    for (size_t k = 0; k < std::size(kRoots); ++k) {
      std::string path = kRoots[k].name;
      Write(roots[k], path, true, out);
    }
    return out;
  }
};

std::string RegistryStore::DefaultPath() {
  // Registry.txt is placed in the folder of the settings file.
  return (std::filesystem::path(SettingsFilePath()).parent_path() / "Registry.txt").string();
}

RegistryStore::RegistryStore(std::string path, size_t maxFileSize) : path_(std::move(path)), maxFileSize_(maxFileSize) {}

int32_t RegistryStore::Load(Tree& tree) const {
  std::string bytes;
  try {
    // One byte past the limit is read, so a file of exactly maxFileSize_ is accepted and anything
    // larger shows up as too large.
    bytes = ReadFileStart(path_, maxFileSize_ + 1);
  } catch (const RuntimeError& e) {
    // A missing file or folder is an empty registry, and so is an empty file, which needs no
    // header.
    if (e.number() == errFileNotFound || e.number() == errPathNotFound) return kRegOk;  // an empty registry
    problem_ = "The registry file " + path_ + " cannot be read: " + e.description();
    return e.number() == errPermissionDenied ? kRegAccessDenied : kRegCorrupt;
  }
  if (bytes.empty()) return kRegOk;
  if (bytes.size() > maxFileSize_) {
    problem_ = "The registry file " + path_ + " is too large to be a registry.";
    return kRegCorrupt;
  }
  Key* key = nullptr;
  size_t lineNumber = 0, start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    // A CR before the newline is dropped, so files with CRLF line ends read the same; a last line
    // without a newline is still read.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto damaged = [&](const char* what) {
      problem_ = "The registry file " + path_ + " is damaged at line " + std::to_string(lineNumber) + " (" + what +
                 "). It is left as it is.";
      return kRegCorrupt;
    };
    if (lineNumber == 1) {
      if (line != kHeader) return damaged("not a registry file");
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return damaged("a key without its closing bracket");
      const std::string_view path = line.substr(1, line.size() - 2);
      const size_t slash = path.find('\\');
      // The root name is compared exactly, with case and without unescaping, against the names
      // Write uses.
      const std::string_view rootName = path.substr(0, slash);
      int root = -1;
      for (size_t k = 0; k < std::size(kRoots); ++k)
        if (rootName == kRoots[k].name) root = static_cast<int>(k);
      if (root < 0) return damaged("an unknown root key");
      key = &tree.roots[root];
      if (slash == std::string_view::npos) continue;
      std::string_view rest = path.substr(slash + 1);
      PathLimits limits;
      while (true) {
        const size_t next = rest.find('\\');
        const std::optional<std::string> name = Unescaped(rest.substr(0, next));
        if (!name || name->empty() || *name == "." || *name == "..") return damaged("a bad key name");
        if (!limits.Add(*name)) return damaged("a key path too deep or too long");
        const bool last = next == std::string_view::npos;
        // Only the last name may be created; the keys above it must come from earlier lines. A
        // repeated key line finds the existing key, so its values merge.
        key = Child(*key, *name, last);
        if (!key) return damaged("a key before the key above it");
        if (last) break;
        rest = rest.substr(next + 1);
      }
      continue;
    }
    if (!key) return damaged("a value before the first key");
    const size_t blank1 = line.find(' ');
    // Only the first two blanks split the line, so the data is everything after the second.
    const size_t blank2 = blank1 == std::string_view::npos ? blank1 : line.find(' ', blank1 + 1);
    if (blank2 == std::string_view::npos) return damaged("a value line without its type or data");
    const std::string_view nameText = line.substr(0, blank1);
    const std::string_view typeText = line.substr(blank1 + 1, blank2 - blank1 - 1);
    std::optional<std::string> name = nameText == "@" ? std::optional<std::string>("") : Unescaped(nameText);
    if (!name || (nameText != "@" && name->empty())) return damaged("a bad value name");
    // At most ten digits keeps stoull from overflowing; the next check then refuses values above
    // 32 bits, such as 4294967296.
    if (typeText.empty() || typeText.size() > 10 || typeText.find_first_not_of("0123456789") != std::string_view::npos)
      return damaged("a bad value type");
    const unsigned long long type = std::stoull(std::string(typeText));
    if (type > 0xFFFFFFFFull) return damaged("a bad value type");
    const std::optional<std::string> data = FromHex(line.substr(blank2 + 1));
    if (!data) return damaged("bad value data");
    // A later line with the same folded name replaces the earlier value.
    key->values[Folded(*name)] = {*name, RegValue{static_cast<uint32_t>(type), *data}};
  }
  return kRegOk;
}

int32_t RegistryStore::OpenKey(uint32_t root, std::string_view subkey) const {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  Tree tree;
  if (const int32_t rc = Load(tree); rc != kRegOk) return rc;
  // An empty subkey names the root, which always exists once the file loads.
  return tree.Find(root, names, false) ? kRegOk : kRegNotFound;
}

int32_t RegistryStore::QueryValue(uint32_t root, std::string_view subkey, std::string_view name,
                                  RegValue& value) const {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  Tree tree;
  if (const int32_t rc = Load(tree); rc != kRegOk) return rc;
  const Key* key = tree.Find(root, names, false);
  if (!key) return kRegNotFound;
  // The name is matched without regard to case; an empty name finds the default value.
  const auto it = key->values.find(Folded(name));
  if (it == key->values.end()) return kRegNotFound;
  value = it->second.second;
  return kRegOk;
}

template <typename Change>
int32_t RegistryStore::Modify(Change change) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // Errors are ignored here: a folder that could not be made shows up when the lock file cannot be
  // opened.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // The lock lives until return, so loading, changing and writing happen as one step against other
  // programs doing the same.
  WriteLock lock(path_ + ".lock");
  if (lock.error()) {
    problem_ = "The registry file " + path_ + " cannot be locked for writing: " + std::strerror(lock.error());
    return lock.error() == EACCES || lock.error() == EPERM || lock.error() == EROFS ? kRegAccessDenied
                                                                                    : kRegWriteFault;
  }
  Tree tree;
  // A damaged or unreadable file stops the change, so it is left as it is rather than overwritten.
  if (const int32_t rc = Load(tree); rc != kRegOk) return rc;
  if (const int32_t rc = change(tree); rc != kRegOk) return rc;
  const std::string bytes = tree.Serialised();
  // The reader would refuse the file, and with it every later read and change.
  if (bytes.size() > maxFileSize_) {
    problem_ = "The registry file " + path_ + " would grow too large to be a registry; the change is not made.";
    return kRegNoResources;
  }
  try {
    ReplaceFile(path_, bytes);
  } catch (const RuntimeError& e) {
    problem_ = "The registry file " + path_ + " could not be written: " + e.description();
    return WriteErrorCode(e.number());
  }
  return kRegOk;
}

int32_t RegistryStore::SetValue(uint32_t root, std::string_view subkey, std::string_view name,
                                const RegValue& value) {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  return Modify([&](Tree& tree) {
    // Missing keys along the path are created. Setting a value whose name differs only in case
    // replaces both the value and its stored spelling.
    Key* key = tree.Find(root, names, true);
    key->values[Folded(name)] = {std::string(name), value};
    return kRegOk;
  });
}

int32_t RegistryStore::CreateKey(uint32_t root, std::string_view subkey) {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  return Modify([&](Tree& tree) {
    // A key that already exists is not an error; the file is still rewritten, with the same
    // content.
    tree.Find(root, names, true);
    return kRegOk;
  });
}

int32_t RegistryStore::DeleteValue(uint32_t root, std::string_view subkey, std::string_view name) {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  return Modify([&](Tree& tree) -> int32_t {
    Key* key = tree.Find(root, names, false);
    if (!key) return kRegNotFound;
    return key->values.erase(Folded(name)) ? kRegOk : kRegNotFound;
  });
}

int32_t RegistryStore::DeleteKey(uint32_t root, std::string_view subkey) {
  if (RootIndex(root) < 0) return kRegInvalidHandle;
  std::vector<std::string> names;
  if (const int32_t rc = SplitPath(subkey, names); rc != kRegOk) return rc;
  // An empty path would delete a root key, which is refused.
  if (names.empty()) return kRegAccessDenied;  // a root key stays
  return Modify([&](Tree& tree) -> int32_t {
    std::vector<std::string> parentNames(names.begin(), names.end() - 1);
    Key* parent = tree.Find(root, parentNames, false);
    if (!parent) return kRegNotFound;
    const auto it = parent->subkeys.find(Folded(names.back()));
    if (it == parent->subkeys.end()) return kRegNotFound;
    // Only a key without subkeys may go; its values go with it.
    if (!it->second->subkeys.empty()) return kRegAccessDenied;
    parent->subkeys.erase(it);
    return kRegOk;
  });
}

}  // namespace plat
