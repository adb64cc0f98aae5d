// Installation settings: read from the administrator's file only, never from the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/installationsettings.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

// The path is the first entry of XDG_CONFIG_DIRS under a fixed subfolder. When the variable is
// unset, /etc/xdg is used, and an empty first entry is passed over.
TEST(InstallationSettings, TheFileOfTheFirstSystemConfigurationFolder) {
  unsetenv("XDG_CONFIG_DIRS");
  EXPECT_EQ(InstallationSettingsFilePath(), "/etc/xdg/Baymora/Baymora.ini");
  setenv("XDG_CONFIG_DIRS", "/opt/site/xdg:/etc/xdg", 1);
  EXPECT_EQ(InstallationSettingsFilePath(), "/opt/site/xdg/Baymora/Baymora.ini");
  setenv("XDG_CONFIG_DIRS", ":/etc/xdg", 1);
  EXPECT_EQ(InstallationSettingsFilePath(), "/etc/xdg/Baymora/Baymora.ini");
}

TEST(InstallationSettings, ValuesComeFromThatFileAlone) {
  const std::string folder = bym::test::MakeTempFolder("xdg");
  setenv("XDG_CONFIG_DIRS", folder.c_str(), 1);
  // A missing file gives the default, without an error.
  EXPECT_EQ(GetInstallationSetting("Supervisors", "BOSS", "none"), "none");  // no file yet
  std::filesystem::create_directories(folder + "/Baymora");
  bym::test::WriteFile(folder + "/Baymora/Baymora.ini", "[Supervisors]\nBOSS=pbkdf2-sha256$1$c2FsdA==$abc=\n");
  EXPECT_EQ(GetInstallationSetting("Supervisors", "BOSS"), "pbkdf2-sha256$1$c2FsdA==$abc=");
  // Keys and sections must match in case, and the key has to be in the named section.
  EXPECT_EQ(GetInstallationSetting("Supervisors", "boss", "none"), "none");
  EXPECT_EQ(GetInstallationSetting("Settings", "BOSS", "none"), "none");
  // What the user writes into his own settings grants nothing here.
  SaveSetting("Supervisors", "ME", "pbkdf2-sha256$1$c2FsdA==$abc=");
  EXPECT_EQ(GetInstallationSetting("Supervisors", "ME", "none"), "none");
}

}  // namespace
}  // namespace plat
