#include "platform/runtime/settings.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

QString ConfigRoot() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return QString::fromUtf8(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return QString::fromUtf8(home) + "/.config";
  return QDir::cleanPath(QDir::homePath() + "/.config");
}

// The run-time error text of a system error met on the settings' files.
std::string FileErrorText(int systemError) { return ErrorDescription(FileErrorNumber(systemError)); }

// QSettings reads "/" and "\" in a key as group separators; the program's keys are menu
// captions and may hold either, so they are escaped.
QString KeyPath(std::string_view section, std::string_view key) {
  QString escaped;
  for (const QChar c : QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))) {
    if (c == '/') escaped += "%2F";
    else if (c == '\\') escaped += "%5C";
    else if (c == '%') escaped += "%25";
    else escaped += c;
  }
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + "/" + escaped;
}

QSettings Store() { return QSettings(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat); }

// A settings file that is there but no regular file (a pipe would keep every read waiting) is
// passed over: reads give their defaults and changes are not kept.
bool StoreUsable() {
  const std::string path = SettingsFilePath();
  return !std::filesystem::exists(std::filesystem::symlink_status(path)) || IsRegularFile(path);
}

}  // namespace

std::string SettingsFilePath() {
  return (ConfigRoot() + "/" + kAppName + "/" + kAppName + ".ini").toStdString();
}

std::string SettingsStoreProblem() {
  namespace fs = std::filesystem;
  const std::string path = SettingsFilePath();
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  for (fs::path f = folder; !f.empty() && f != f.root_path(); f = f.parent_path()) {
    if (fs::exists(f, ec) && !fs::is_directory(f, ec)) return f.string() + " is a file, not a folder";
  }
  fs::create_directories(folder, ec);
  if (ec) return FileErrorText(ec.value());
  // The store is written as a new file beside the old one, which then takes its place: the
  // folder must take a new file.
  std::string probe = (folder / ".Baymora.ini.XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return FileErrorText(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (!IsRegularFile(path)) return "it is not a regular file";
  const int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return FileErrorText(errno);
  ::close(file);
  return {};
}

std::string GetSetting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  if (!StoreUsable()) return std::string(defaultValue);
  QSettings store = Store();
  const QVariant v = store.value(KeyPath(section, key));
  if (!v.isValid()) return std::string(defaultValue);
  return v.toString().toStdString();
}

void SaveSetting(std::string_view section, std::string_view key, std::string_view value) {
  if (!StoreUsable()) return;
  QSettings store = Store();
  store.setValue(KeyPath(section, key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  store.sync();
}

void DeleteSetting(std::string_view section, std::string_view key) {
  if (!StoreUsable()) return;
  QSettings store = Store();
  if (key.empty()) store.remove(QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())));
  else store.remove(KeyPath(section, key));
  store.sync();
}

bool SettingAsBool(std::string_view value, bool fallback) {
  const QString v = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).trimmed();
  if (v.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (v.compare("False", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = v.toDouble(&ok);
  if (ok) return number != 0;
  return fallback;
}

}  // namespace plat
