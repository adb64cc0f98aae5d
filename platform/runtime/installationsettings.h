#pragma once
// Settings of the installation rather than of the user: one INI file that an administrator
// keeps and users cannot change, in the first folder of $XDG_CONFIG_DIRS (/etc/xdg when it is
// not set): <folder>/Baymora/Baymora.ini. The program only reads it. It holds what a user must
// not be able to grant himself, such as the supervisors' credentials.
#include <string>
#include <string_view>

namespace plat {

std::string InstallationSettingsFilePath();

// The value of `key` in `section`, or `defaultValue` when the file, the section or the key is
// missing.
std::string GetInstallationSetting(std::string_view section, std::string_view key, std::string_view defaultValue = {});

}  // namespace plat
