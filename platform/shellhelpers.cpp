#include "platform/shellhelpers.h"

#include <QLineEdit>
#include <QPalette>

#include "platform/commondialog.h"
#include "platform/runtime/shellfolders.h"

namespace plat {

void SelectAllText(QLineEdit* box) {
  if (!box) return;
  box->setSelection(0, static_cast<int>(box->text().size()));
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, QColor(255, 255, 0));
  box->setPalette(palette);
}

std::string BrowseForFolder(QWidget*, std::string_view title) {
  // The dialog service owns the folder picker (and its scripted stand-in in tests); it is
  // opened over the active window, which is the owner the callers pass.
  return TrimAtNul(BrowseFolder(title));
}

}  // namespace plat
