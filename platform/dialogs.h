#pragma once
// Message boxes, input boxes, dialogs built in code and modal windows on screen. The boxes
// themselves are declared with the runtime (platform/runtime/boxes.h), so code without widgets
// shows them too; this adds the windows of the program shown modally, and the backend that
// puts all of them on screen: the Qt one, or a scripted one in tests (platform/scriptedui.h),
// where a box or window nobody expected fails the test at once.
#include <string>

#include "platform/runtime/boxes.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace plat {

// A window shown modally: the caller's widget, with the object name that identifies it.
struct ModalCall {
  QWidget* window = nullptr;
  std::string objectName;
};

// A pop-up menu shown at a point of the screen (pixels).
struct PopupMenuCall {
  QMenu* menu = nullptr;
  int x = 0, y = 0;
};

class UiBackend : public virtual BoxBackend {
public:
  // Runs the window modally; returns its result code (QDialog's Accepted = 1, Rejected = 0).
  virtual int showModal(const ModalCall& call) = 0;
  // Builds the dialog's widgets and runs them through showModal.
  int runDialog(const DialogForm& form, const DialogHandler& handler) override;
  // Runs the pop-up menu until the user chooses an item, which is triggered (its own and the
  // menu's `triggered` signals), or dismisses it; returns the item chosen, or nullptr. A backend
  // that shows no menus dismisses it.
  virtual QAction* popupMenu(const PopupMenuCall& call);
};

// Replaces the backend of boxes and modal windows alike (nullptr restores the Qt one). The
// caller keeps ownership.
void SetUiBackend(UiBackend* backend);
UiBackend& CurrentUiBackend();

// Shows `window` modally, kept inside the screen's available area (KeepOnScreen).
int ShowModal(QWidget& window);

// For a window as it is shown: it opens with the focus in its first box that takes typing (a text
// box that is not read-only), the first such that the Tab key reaches, enabled and on show (on
// the current page of a tab control), so that what the user types at once goes there. Never on a
// button, an option or the row of a tab control's tabs before it, which the window system would
// focus first: a key typed at once would press or choose the control, or go nowhere. A window
// with no such box keeps the focus itself. A window that has a focused control already (one it
// chose, or one kept from its last showing) keeps it.
void FocusFirstControl(QWidget& window);

// Pops `menu` up at the screen point `at` (pixels), items chosen with the left button, and
// returns the item chosen (already triggered), or nullptr when the menu was dismissed.
QAction* PopupMenu(QMenu& menu, const QPoint& at);

// The Qt backend, which the program installs at start-up.
UiBackend& QtUiBackend();

}  // namespace plat
