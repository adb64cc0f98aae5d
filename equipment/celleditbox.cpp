/*
 * Sends the cell editor's keys, clicks and focus changes to the callbacks the window sets. A key
 * press goes first to onKeyDown as a virtual-key code with shift bits. If that does not use it up,
 * its character goes to onKeyPress. The line edit handles the key itself only when neither
 * callback takes it. event() sends plain Tab and Shift+Tab down the same path.
 */
#include "equipment/celleditbox.h"

#include <QKeyEvent>

#include "platform/keycodes.h"

namespace bym {

CellEditBox::CellEditBox(QWidget* parent, const QString& objectName) : QLineEdit(parent) {
  setObjectName(objectName);
  setFrame(false);
  hide();
}

bool CellEditBox::event(QEvent* event) {
  // Tab would move the focus before any key handler saw it; here it is a key like the others.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Ctrl+Tab is left to the tab control around the grid.
    if (tab && !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void CellEditBox::keyPressEvent(QKeyEvent* event) {
  int shift = plat::ShiftBitsFromQt(event->modifiers());
  // Backtab always counts as shifted, whatever modifiers came with it, so the key handler sees it
  // as Shift+Tab.
  if (event->key() == Qt::Key_Backtab) shift |= plat::ShiftMask;
  if (onKeyDown && onKeyDown(plat::VirtualKeyFromQt(event->key(), event->modifiers()), shift)) {
    event->accept();
    return;
  }
  int ascii = 0;
  // Backspace is given code 8 here. Delete's text is skipped, so Delete passes no character to
  // onKeyPress.
  if (event->key() == Qt::Key_Backspace) {
    ascii = 8;
  } else if (!event->text().isEmpty() && event->key() != Qt::Key_Delete) {
    ascii = event->text().front().unicode();
  }
  if (ascii != 0 && onKeyPress && !onKeyPress(ascii)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CellEditBox::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // The click and focus callbacks run after the line edit's own handling of the event.
  if (onClick) onClick();
}

void CellEditBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (onGotFocus) onGotFocus();
}

void CellEditBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (onLostFocus) onLostFocus();
}

}  // namespace bym
