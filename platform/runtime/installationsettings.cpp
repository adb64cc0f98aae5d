/*
 * Locates the installation's settings file and reads single values from it through QSettings in
 * INI format. The caller's default comes back when the path is not a regular file or the key is
 * absent.
 */
#include "platform/runtime/installationsettings.h"

#include <QSettings>
#include <QString>

#include <cstdlib>

#include "platform/runtime/filereading.h"
#include "platform/runtime/settings.h"

namespace plat {

std::string InstallationSettingsFilePath() {
  std::string folder = "/etc/xdg";
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && *dirs) {
    // Only the first entry of the colon-separated list counts: "/opt/cfg:/etc/xdg" gives
    // "/opt/cfg", while a list starting with ":" keeps /etc/xdg.
    const std::string first = std::string(dirs).substr(0, std::string(dirs).find(':'));
    if (!first.empty()) folder = first;
  }
  return folder + "/" + kAppName + "/" + kAppName + ".ini";
}

std::string GetInstallationSetting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  const std::string path = InstallationSettingsFilePath();
  // A pipe of that name would keep the read waiting.
  if (!IsRegularFile(path)) return std::string(defaultValue);
  const QSettings store(QString::fromStdString(path), QSettings::IniFormat);
  // Keys are looked up as "section/key", the QSettings form for a key inside an INI group.
  const QVariant value = store.value(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + "/" +
                                     QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
  return value.isValid() ? value.toString().toStdString() : std::string(defaultValue);
}

}  // namespace plat
