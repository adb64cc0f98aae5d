#pragma once
// The borderless box that the Options window lays over the current cell of an equipment grid
// (`txtDummy`). It hands every key to the window first, Tab included: the window's key handler
// may use it up, and its character filter may discard a typed character before the box sees it.
#include <QLineEdit>

#include <functional>

namespace bym {

class CellEditBox : public QLineEdit {
  Q_OBJECT
public:
  explicit CellEditBox(QWidget* parent, const QString& objectName);

  // A key went down (virtual-key code and shift bits): true when the window used it up.
  std::function<bool(int keyCode, int shift)> onKeyDown;
  // A character is typed (its code; Backspace is 8): false discards it.
  std::function<bool(int keyAscii)> onKeyPress;
  std::function<void()> onClick;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace bym
