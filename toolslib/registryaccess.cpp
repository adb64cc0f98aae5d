// Registry access: values read as text, text values written, values and keys deleted, in the
// user's registry tree (platform/runtime/registry.h). Reads only ever read the tree's file;
// changes are checked, and a change that could not be written is a failure for the caller.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/registry.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// The limits of each function's names and data, in bytes.
constexpr size_t kRegStringName = 259, kRegStringData = 260;
constexpr size_t kGetSubkey = 299, kGetName = 255, kGetData = 256;
constexpr size_t kSetText = 2047;
constexpr size_t kDelKeySubkey = 254;

constexpr int32_t kErrorMoreData = 234;

// A name as the registry sees it: up to its first NUL, and no longer than the function's limit.
std::string_view Name(std::string_view text, size_t limit = std::string_view::npos) {
  return text.substr(0, std::min(text.find('\0'), limit));
}

// "*" names the key's default value: the caller's variable then holds two NUL characters, a name
// that ends before it starts.
void ReplaceDefaultName(plat::BSTR* name) {
  if (!name || Text(name) != "*") return;
  plat::SysFreeString(*name);
  *name = plat::NewBStr(std::string_view("\0\0", 2));
}

// A damaged or unreadable registry file, or a change that could not be written, is named to the
// user; the caller sees the failure in the result.
void ReportProblem(const plat::RegistryStore& store) {
  if (!store.problem().empty()) Message(store.problem());
}

std::string FailureText(int32_t code) {
  if (code == plat::kRegNotFound) return "Error Not Found";
  if (code == plat::kRegAccessDenied) return "Error Access Denied!";
  return "Error " + SignedText(code);
}

std::string TrimmedOf(std::string_view text, std::string_view characters) {
  const size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

// %NAME% replaced by the environment variable NAME where it is set; a reference to a variable
// that is not set stays as it is. Empty when the expansion, with its closing NUL, would not fit.
std::string Expanded(std::string_view text) {
  std::string out;
  size_t k = 0;
  while (k < text.size()) {
    const size_t open = text.find('%', k);
    const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) {
      out += text.substr(k);
      break;
    }
    out += text.substr(k, open - k);
    const std::string name(text.substr(open + 1, close - open - 1));
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value) {
      out += value;
      k = close + 1;
    } else {
      out += text.substr(open, close - open);
      k = close;
    }
    if (out.size() >= kRegStringData) return {};
  }
  return out.size() + 1 > kRegStringData ? std::string() : out;
}

std::string RegString(uint32_t root, std::string_view subkey, std::string_view name) {
  const plat::RegistryStore store;
  plat::RegValue value;
  int32_t rc = store.OpenKey(root, Name(subkey, kRegStringName));
  if (rc == plat::kRegOk) rc = store.QueryValue(root, Name(subkey, kRegStringName), Name(name, kRegStringName), value);
  if (rc == plat::kRegOk && value.data.size() > kRegStringData) rc = kErrorMoreData;
  if (rc != plat::kRegOk) {
    ReportProblem(store);
    return FailureText(rc);
  }
  const std::string& data = value.data;
  if (data.size() < 2) return "Regsize = 0";
  switch (value.type) {
    case plat::kRegExpandSz:
      return TrimmedOf(Expanded(Name(data)), " ");
    case plat::kRegMultiSz: {
      std::string list = data.substr(0, data.size() - 1);
      for (char& c : list)
        if (c == '\0') c = ',';
      return list;
    }
    case plat::kRegBinary:
      return SignedText(static_cast<unsigned char>(data[0]));
    case plat::kRegDword: {
      unsigned char bytes[4] = {};
      std::memcpy(bytes, data.data(), std::min<size_t>(4, data.size()));
      const auto number = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24);
      return SignedText(number);
    }
    default:
      return TrimmedOf(data, std::string_view(" \0", 2));
  }
}

std::string GetRegValue(uint32_t root, std::string_view subkey, plat::BSTR* name) {
  const plat::RegistryStore store;
  const std::string_view path = Name(subkey, kGetSubkey);
  if (store.OpenKey(root, path) != plat::kRegOk) {
    ReportProblem(store);
    return {};
  }
  ReplaceDefaultName(name);
  plat::RegValue value;
  if (store.QueryValue(root, path, Name(Text(name), kGetName), value) != plat::kRegOk) {
    ReportProblem(store);
    return {};
  }
  if (value.data.size() > kGetData) return {};
  return std::string(Name(value.data));
}

int32_t SetRegValue(uint32_t root, std::string_view subkey, plat::BSTR* name, std::string_view text) {
  ReplaceDefaultName(name);
  plat::RegistryStore store;
  std::string data(Name(text, kSetText));
  data += '\0';
  if (store.SetValue(root, Name(subkey, kGetSubkey), Name(Text(name), kGetName), {plat::kRegSz, data}) != plat::kRegOk) {
    ReportProblem(store);
    return 0;
  }
  return -1;
}

int32_t DelRegValue(uint32_t root, std::string_view subkey, plat::BSTR* name) {
  plat::RegistryStore store;
  const std::string_view path = Name(subkey, kGetSubkey);
  if (store.OpenKey(root, path) != plat::kRegOk) {
    ReportProblem(store);
    return -1;
  }
  ReplaceDefaultName(name);
  const int32_t rc = store.DeleteValue(root, path, Name(Text(name)));
  ReportProblem(store);
  return rc;
}

int32_t DelRegKey(uint32_t root, std::string_view subkey) {
  plat::RegistryStore store;
  const std::string_view path = Name(subkey, kDelKeySubkey);
  if (store.OpenKey(root, path) != plat::kRegOk) {
    ReportProblem(store);
    return -1;
  }
  const int32_t rc = store.DeleteKey(root, path);
  ReportProblem(store);
  return rc;
}

uint32_t Root(const int32_t* root) { return static_cast<uint32_t>(Value(root)); }

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

plat::BSTR REGSTRING(uint32_t root, plat::BSTR subkey, plat::BSTR valueName) {
  // Both strings were handed over with the call and are freed here, whatever happens.
  const plat::BStr ownedSubkey = plat::BStr::Adopt(subkey), ownedName = plat::BStr::Adopt(valueName);
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(RegString(root, ownedSubkey.view(), ownedName.view())); });
}

plat::BSTR GETREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(GetRegValue(Root(root), Text(subkey), valueName)); });
}

int32_t SETREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName, plat::BSTR* value) {
  return Guarded<int32_t>(0, [&] { return SetRegValue(Root(root), Text(subkey), valueName, Text(value)); });
}

int32_t DELREGVALUE(const int32_t* root, plat::BSTR* subkey, plat::BSTR* valueName) {
  return Guarded<int32_t>(-1, [&] { return DelRegValue(Root(root), Text(subkey), valueName); });
}

int32_t DELREGKEY(const int32_t* root, plat::BSTR* subkey) {
  return Guarded<int32_t>(-1, [&] { return DelRegKey(Root(root), Text(subkey)); });
}

}  // extern "C"
