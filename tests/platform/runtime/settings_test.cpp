// Whether the settings can be stored, tried the way the store writes: a new file in the settings
// folder, which takes the old one's place.
#include "platform/runtime/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Points the store at `root` (as XDG_CONFIG_HOME) while `body` runs.
void WithConfigRoot(const std::string& root, const std::function<void()>& body) {
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  struct Restore {
    const std::string& saved;
    ~Restore() { setenv("XDG_CONFIG_HOME", saved.c_str(), 1); }
  } restore{saved};
  body();
}

struct StoreCase {
  const char* name;
  // Prepares the settings folder `folder` (root/Baymora) and runs the check in `check`.
  std::function<void(const std::string& root, const std::string& folder, const std::function<void()>& check)> run;
  std::string problem;  // what the check says; {} when the settings can be stored
};

TEST(SettingsStore, TellsWhySettingsCannotBeStored) {
  const StoreCase cases[] = {
      {"a folder still to be made", [](auto&, auto&, auto& check) { check(); }, ""},
      {"a folder with a store in it",
       [](auto&, const std::string& folder, auto& check) {
         fs::create_directories(folder);
         bym::test::WriteFile(folder + "/Baymora.ini", "[Settings]\nMainLeft=100\n");
         check();
       },
       ""},
      {"a read-only settings folder",
       [](auto&, const std::string& folder, auto& check) {
         fs::create_directories(folder);
         bym::test::WriteFile(folder + "/Baymora.ini", "[Settings]\nMainLeft=100\n");
         bym::test::WithReadOnlyFolder(folder, check);
       },
       "Permission denied"},
      {"a read-only store in a folder that may be written",
       [](auto&, const std::string& folder, auto& check) {
         fs::create_directories(folder);
         bym::test::WriteFile(folder + "/Baymora.ini", "[Settings]\nMainLeft=100\n");
         fs::permissions(folder + "/Baymora.ini", fs::perms(0444));
         // The superuser is stopped by a file's mode only without its power over permissions.
         bym::test::WithReadOnlyFolder(bym::test::MakeTempFolder("unrelated"), [&] { check(); });
       },
       "Permission denied"},
      {"a file where the settings folder should be",
       [](auto&, const std::string& folder, auto& check) {
         bym::test::WriteFile(folder, "not a folder");
         check();
       },
       "@ is a file, not a folder"},
      {"a file where the configuration folder should be",
       [](const std::string& root, auto&, auto& check) {
         fs::remove(root);
         bym::test::WriteFile(root, "not a folder");
         check();
       },
       "# is a file, not a folder"},
      {"a home folder that cannot be made",
       [](const std::string& root, auto&, auto& check) {
         // As with HOME naming a folder that is not there, in a folder the user may not write.
         WithConfigRoot(root + "/missing-home/.config", [&] { bym::test::WithReadOnlyFolder(root, check); });
       },
       "Permission denied"},
      {"a pipe in place of the store",
       [](auto&, const std::string& folder, auto& check) {
         fs::create_directories(folder);
         ASSERT_EQ(::mkfifo((folder + "/Baymora.ini").c_str(), 0600), 0);
         check();
       },
       "it is not a regular file"},
  };
  for (const StoreCase& c : cases) {
    const std::string root = bym::test::MakeTempFolder("config");
    const std::string folder = root + "/Baymora";
    std::string expected = c.problem;
    if (expected.starts_with("@")) expected.replace(0, 1, folder);
    if (expected.starts_with("#")) expected.replace(0, 1, root);
    std::string problem = "not checked";
    WithConfigRoot(root, [&] { c.run(root, folder, [&] { problem = SettingsStoreProblem(); }); });
    EXPECT_EQ(problem, expected) << c.name;
    // The check leaves nothing behind in a folder it could write.
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
      for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), "Baymora.ini") << c.name;
    }
  }
}

}  // namespace
}  // namespace plat
