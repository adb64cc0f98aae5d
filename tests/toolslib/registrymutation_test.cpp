// Damaged and absurd registry files, made by mutating one the program wrote with a fixed seed: cut
// short, bytes flipped, lines dropped, repeated or moved, and lines beyond every limit (keys
// thousands deep, names too long, broken escapes, values of a megabyte). Each is read through the
// tools library and the store and then changed. Nothing may crash or run away; a file the reader
// refuses is left exactly as it was; and every file a change writes is one the reader takes, with
// the change in it. The amount of work is fixed by the number of mutants.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/toolsbinding.h"
#include "platform/dialogs.h"
#include "platform/runtime/registry.h"
#include "tests/support/mutants.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using namespace std::string_literals;

constexpr uint32_t kCurrentUser = plat::kHkeyCurrentUser;

// Every box answered with its most harmless button: a damaged file is reported on each call.
class AnsweringUi : public plat::UiBackend {
public:
  int messageBox(const plat::MessageBoxCall& call) override { return plat::HarmlessAnswer(call.style); }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int showModal(const plat::ModalCall&) override { return 0; }
};

class RegistryMutation : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetUiBackend(&ui_);
    path_ = plat::RegistryStore::DefaultPath();
    std::filesystem::remove(path_);
  }
  void TearDown() override { plat::SetUiBackend(&test::Dialogs()); }

  // A registry the program wrote: values of every type, the default value, names of odd bytes,
  // a chain of keys and keys under three root keys.
  std::string Unmutated() {
    plat::RegistryStore store;
    const std::string settings = "Software\\Quorvel\\Baymora\\Settings";
    const auto put = [&](uint32_t root, const std::string& key, const std::string& name, uint32_t type,
                         const std::string& data) { EXPECT_EQ(store.SetValue(root, key, name, {type, data}), 0); };
    put(kCurrentUser, settings, "Project File Path", plat::kRegSz, "/home/user/Baymora\0"s);
    put(kCurrentUser, settings, "", plat::kRegSz, "default\0"s);
    put(kCurrentUser, settings, "Count", plat::kRegDword, "\x07\x00\x00\x00"s);
    put(kCurrentUser, settings, "List", plat::kRegMultiSz, "a\0b\0\0"s);
    put(kCurrentUser, settings, "Path", plat::kRegExpandSz, "%HOME%\\x\0"s);
    put(kCurrentUser, settings, "Bytes", plat::kRegBinary, "\x00\xFF\x41"s);
    put(kCurrentUser, "Software\\Odd [key] %", "we\xE9ird @ name\\", plat::kRegSz, "v\0"s);
    std::string chain = "Software\\Chain";
    for (int k = 0; k < 20; ++k) chain += "\\k" + std::to_string(k);
    put(kCurrentUser, chain, "deep", plat::kRegSz, "d\0"s);
    put(plat::kHkeyLocalMachine, "Software\\Machine", "m", plat::kRegSz, "m\0"s);
    put(plat::kHkeyUsers, ".DEFAULT\\Keyboard", "k", plat::kRegDword, "\x01\x00\x00\x00"s);
    EXPECT_EQ(store.CreateKey(plat::kHkeyClassesRoot, ".bym\\Empty"), 0);
    return test::ReadFile(path_);
  }

  // Reads through the library and the store, then changes the tree; false when the reader
  // refused the file.
  bool Run(const std::string& bytes, const std::string& what) {
    test::WriteFile(path_, bytes);
    std::string name = "Project File Path";
    (void)GETREGVALUE(kCurrentUser, "Software\\Quorvel\\Baymora\\Settings", name);
    for (const char* value : {"Count", "List", "Path", "Bytes", "nothing"})
      (void)REGSTRING(kCurrentUser, "Software\\Quorvel\\Baymora\\Settings", value);
    plat::RegistryStore store;
    const int32_t read = store.OpenKey(kCurrentUser, "Software");
    if (read == plat::kRegCorrupt) {
      name = "v";
      EXPECT_EQ(SETREGVALUE(kCurrentUser, "Software\\Mutant", name, "x"), 0) << what;
      EXPECT_EQ(store.DeleteKey(kCurrentUser, "Software\\Chain"), plat::kRegCorrupt) << what;
      EXPECT_EQ(test::ReadFile(path_), bytes) << what << ": a refused file is left as it was";
      return false;
    }
    name = "v";
    if (SETREGVALUE(kCurrentUser, "Software\\Mutant", name, "x") == -1) {
      plat::RegValue value;
      EXPECT_EQ(store.QueryValue(kCurrentUser, "Software\\Mutant", "v", value), 0) << what << ": " << store.problem();
      EXPECT_EQ(value.data, "x\0"s) << what;
    } else {
      EXPECT_EQ(test::ReadFile(path_), bytes) << what << ": a change not made leaves the file as it was";
    }
    (void)store.DeleteValue(kCurrentUser, "Software\\Quorvel\\Baymora\\Settings", "Count");
    (void)DELREGKEY(kCurrentUser, "Software\\Odd [key] %");
    EXPECT_NE(store.OpenKey(kCurrentUser, "Software"), plat::kRegCorrupt) << what << ": " << store.problem();
    return true;
  }

  AnsweringUi ui_;
  std::string path_;
};

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = file.find('\n'); end != std::string::npos; end = file.find('\n', start)) {
    lines.push_back(file.substr(start, end - start + 1));
    start = end + 1;
  }
  if (start < file.size()) lines.push_back(file.substr(start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += line;
  return file;
}

// Lines no registry the program writes holds, each beyond a limit or broken in its own way.
std::vector<std::string> HostileLines() {
  std::string deep = "[HKEY_CURRENT_USER";
  for (int k = 0; k < 5000; ++k) deep += "\\k";
  return {
      deep + "]\n",
      deep.substr(0, 18 + 2 * 513) + "]\n",                         // one key too deep
      "[HKEY_CURRENT_USER\\Software\\" + std::string(256, 'n') + "]\n",  // a name too long
      "[HKEY_CURRENT_USER\\Software\\" + std::string(300, '%') + "]\n",  // escapes without digits
      "[HKEY_CURRENT_USER\\Software\\%4]\n",
      "[HKEY_CURRENT_USER\\Software\\%00]\n",
      "[HKEY_CURRENT_USER\\]\n",
      "[HKEY_CURRENT_USER\\Software\\\\Twice]\n",
      "[HKEY_CURRENT_USER\\Software\\..]\n",
      "[]\n",
      "[" + std::string(100000, '[') + "\n",
      "big 3 " + std::string(2u << 20, 'a') + "\n",  // a megabyte of data
      "type 4294967296 00\n",
      "type 99999999999999999999 00\n",
      "@ 1 0\n",
      "@\n",
      "name  1 00\n",
      "\r\n",
      std::string("\0\0\0\n", 4),
      "ZorYltTools01 registry 1\n",
  };
}

TEST_F(RegistryMutation, DamagedFilesNeitherCrashNorHangAndNoChangeWritesAFileTheReaderRefuses) {
  test::Mutants damage(32104);
  const auto below = [&](size_t n) { return damage.Below(n); };
  const std::string unmutated = Unmutated();
  ASSERT_TRUE(Run(unmutated, "the unmutated file"));
  const std::vector<std::string> lines = Lines(unmutated);
  const std::vector<std::string> hostile = HostileLines();
  int mutants = 0, accepted = 0;
  const auto run = [&](const std::string& bytes, const std::string& what) {
    accepted += Run(bytes, what);
    ++mutants;
  };
  for (int n = 0; n < 60; ++n) {
    size_t cut;
    const std::string b = damage.Cut(unmutated, cut);
    run(b, "cut at " + std::to_string(cut));
  }
  for (int n = 0; n < 300; ++n) run(damage.Flipped(unmutated), "bytes flipped, mutant " + std::to_string(n));
  for (int n = 0; n < 300; ++n) {
    std::vector<std::string> b = lines;
    const size_t at = 1 + below(b.size() - 1), other = 1 + below(b.size() - 1);
    switch (n % 4) {
      case 0: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 1: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), b[other]); break;
      case 2: std::swap(b[at], b[other]); break;
      default: b.push_back(b[at]); break;
    }
    run(Joined(b), "lines edited, mutant " + std::to_string(n));
  }
  for (size_t h = 0; h < hostile.size(); ++h) {
    for (int n = 0; n < 6; ++n) {
      std::vector<std::string> b = lines;
      b.insert(b.begin() + static_cast<std::ptrdiff_t>(1 + below(b.size())), hostile[h]);
      run(Joined(b), "hostile line " + std::to_string(h) + " at a random place");
    }
  }
  EXPECT_GT(mutants, 700);
  // Most flipped bytes fall into values' data; most hostile lines are refused.
  EXPECT_GT(accepted, mutants / 5);
  EXPECT_LT(accepted, mutants);
}

}  // namespace
}  // namespace bym
