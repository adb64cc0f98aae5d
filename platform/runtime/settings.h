#pragma once
// The per-user settings store of the application "Baymora": sections of text values, read with
// a default and written as text. Backed by an INI file in the user's configuration folder.
#include <string>
#include <string_view>

namespace plat {

inline constexpr const char* kAppName = "Baymora";

std::string GetSetting(std::string_view section, std::string_view key, std::string_view defaultValue = {});
void SaveSetting(std::string_view section, std::string_view key, std::string_view value);
// Removes one key, or the whole section when `key` is empty.
void DeleteSetting(std::string_view section, std::string_view key = {});

// Where the store lives: $XDG_CONFIG_HOME (or ~/.config) / Baymora / Baymora.ini.
std::string SettingsFilePath();

// Why settings cannot be stored in SettingsFilePath() now, or empty when they can: the
// system's reason ("Permission denied") for a folder that may not be written or made (no home
// folder), or what stands in the way (a file where its folder should be, no regular file in its
// place). Tries it for real: makes the folder when it is missing, as the first stored setting
// would, and makes and removes a file in it; the store itself is not changed.
std::string SettingsStoreProblem();

// A stored "True"/"False", "-1"/"0" or number read as a flag; anything else gives `fallback`.
bool SettingAsBool(std::string_view value, bool fallback);

}  // namespace plat
