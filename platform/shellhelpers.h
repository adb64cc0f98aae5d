#pragma once
// Small helpers around the desktop shell's windows: selecting a text box's text on focus,
// picking a folder. The standard folders: platform/runtime/shellfolders.h.
#include <string>
#include <string_view>

class QFocusEvent;
class QLineEdit;
class QWidget;

namespace plat {

// Selects the whole text of `box` and paints its background yellow; the caller gives the
// background back when the box loses the focus.
void SelectAllText(QLineEdit* box);

// True when `box` loses the focus to another control of its own window (Tab, a click, an access
// key, the program moving it): a text box's LostFocus. The window hiding or closing, a message
// box, a menu or another program taking the focus is none, and the box stays the window's
// active control.
bool FocusMovesWithinWindow(const QWidget& box, const QFocusEvent& focusOut);

// The folder the user picked (file-system folders only), or "" when cancelled.
std::string BrowseForFolder(QWidget* owner, std::string_view title);

}  // namespace plat
