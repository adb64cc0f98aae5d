#pragma once
// Window handles: the 32-bit numbers by which the tools library is told about a window of the
// program (to hide it while a program runs, or to take away its Close command). A window gets
// its handle when first asked for one; a handle of a window that is gone finds nothing.
#include <cstdint>

class QWidget;

namespace plat {

using WindowHandle = int32_t;

// The window's handle (never 0); 0 for null.
WindowHandle HandleOf(QWidget* window);
// The window of a handle, or null.
QWidget* WindowFromHandle(WindowHandle handle);

// Shows or hides a window. False when the handle names none.
bool ShowWindowByHandle(WindowHandle handle, bool show);

// Takes the Close command away from a top-level window: no Close button on its title bar, and
// a close asked for by the window system (Alt+F4, the title bar menu) is refused; the program
// itself can still close it. False when the handle names no top-level window, or the window
// had no Close command left.
bool RemoveCloseCommand(WindowHandle handle);

}  // namespace plat
