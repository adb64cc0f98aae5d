/*
 * Maps the shell's folder numbers to the desktop's standard locations through QStandardPaths, and
 * cuts text at its first NUL, as the shell hands it back.
 */
#include "platform/runtime/shellfolders.h"

#include <QStandardPaths>

#include "platform/runtime/paths.h"

namespace plat {

std::string GetSpecialFolderPath(int32_t csidl) {
  QStandardPaths::StandardLocation location;
  switch (csidl) {
    // The documents folder comes from DocumentsFolder, not from a QStandardPaths location.
    case Csidl::Personal: return TrimAtNul(DocumentsFolder());
    case Csidl::Desktop: location = QStandardPaths::DesktopLocation; break;
    case Csidl::MyMusic: location = QStandardPaths::MusicLocation; break;
    case Csidl::MyVideo: location = QStandardPaths::MoviesLocation; break;
    case Csidl::MyPictures: location = QStandardPaths::PicturesLocation; break;
    case Csidl::Templates: location = QStandardPaths::TemplatesLocation; break;
    case Csidl::AppData: location = QStandardPaths::GenericConfigLocation; break;
    case Csidl::LocalAppData: location = QStandardPaths::GenericDataLocation; break;
    case Csidl::Profile: location = QStandardPaths::HomeLocation; break;
    // A number with no case here, such as 7, gives an empty path.
    default: return {};
  }
  return TrimAtNul(QStandardPaths::writableLocation(location).toStdString());
}

std::string TrimAtNul(std::string_view text) {
  const size_t nul = text.find('\0');
  // When no NUL is found, the whole text is kept; "ab\0cd" gives "ab".
  return std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

}  // namespace plat
