/*
 * Selects a text box's whole text and marks the box yellow, opens the platform's folder picker,
 * maps a folder code to a writable standard location, and cuts text at its first NUL; every path
 * these helpers return passes through TrimAtNul.
 */
#include "core/shellhelpers.h"

#include <QLineEdit>
#include <QPalette>
#include <QStandardPaths>

#include "platform/commondialog.h"
#include "platform/paths.h"

namespace bym {

void SelectAllText(QLineEdit* box) {
  if (!box) return;
  box->setSelection(0, static_cast<int>(box->text().size()));
  QPalette palette = box->palette();
  // The yellow base colour is written into the box's own palette and stays there after the call.
  palette.setColor(QPalette::Base, QColor(255, 255, 0));
  box->setPalette(palette);
}

std::string BrowseForFolder(QWidget*, std::string_view title) {
  // The dialog service owns the folder picker (and its scripted stand-in in tests); it is
  // opened over the active window, which is the owner the callers pass.
  return TrimAtNul(plat::BrowseFolder(title));
}

std::string GetSpecialFolderPath(int32_t csidl) {
  QStandardPaths::StandardLocation location;
  // Personal comes from the platform's documents folder rather than QStandardPaths; a code not
  // listed here returns an empty string.
  switch (csidl) {
    case Csidl::Personal: return TrimAtNul(plat::DocumentsFolder());
    case Csidl::Desktop: location = QStandardPaths::DesktopLocation; break;
    case Csidl::MyMusic: location = QStandardPaths::MusicLocation; break;
    case Csidl::MyVideo: location = QStandardPaths::MoviesLocation; break;
    case Csidl::MyPictures: location = QStandardPaths::PicturesLocation; break;
    case Csidl::Templates: location = QStandardPaths::TemplatesLocation; break;
    case Csidl::AppData: location = QStandardPaths::GenericConfigLocation; break;
    case Csidl::LocalAppData: location = QStandardPaths::GenericDataLocation; break;
    case Csidl::Profile: location = QStandardPaths::HomeLocation; break;
    default: return {};
  }
  return TrimAtNul(QStandardPaths::writableLocation(location).toStdString());
}

std::string TrimAtNul(std::string_view text) {
  // Example: "abc\0def" gives "abc"; text with no NUL comes back whole.
  const size_t nul = text.find('\0');
  return std::string(nul == std::string_view::npos ? text : text.substr(0, nul));
}

}  // namespace bym
