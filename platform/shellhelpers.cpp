#include "platform/shellhelpers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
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

bool FocusMovesWithinWindow(const QWidget& box, const QFocusEvent& focusOut) {
  switch (focusOut.reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      break;
    default:
      return false;
  }
  // The focus has gone on by now: where it went is the application's focus widget.
  const QWidget* to = QApplication::focusWidget();
  return to && to != &box && to->window() == box.window() && !qobject_cast<const QMenuBar*>(to);
}

std::string BrowseForFolder(QWidget*, std::string_view title) {
  // The dialog service owns the folder picker (and its scripted stand-in in tests); it is
  // opened over the active window, which is the owner the callers pass.
  return TrimAtNul(BrowseFolder(title));
}

}  // namespace plat
