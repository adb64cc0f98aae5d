#pragma once
// Windows by number, for code that links no widgets (the tools library): a window of the program
// is named by its 32-bit handle (plat::HandleOf in platform/windowhandle.h gives a window its
// handle), and these calls act on it through the window backend that the program's GUI installs
// at start-up (plat::InstallDesktopServices, platform/desktopservices.h). Without one there are
// no windows: the calls find none and the bell is silent.
#include <cstdint>

namespace plat {

using WindowHandle = int32_t;

class WindowBackend {
public:
  virtual ~WindowBackend() = default;
  virtual bool showWindow(WindowHandle handle, bool show) = 0;
  virtual bool removeCloseCommand(WindowHandle handle) = 0;
  virtual void beep() = 0;
};

// Installs the backend (nullptr: none). The caller keeps ownership.
void SetWindowBackend(WindowBackend* backend);

// Shows or hides a window. False when the handle names none.
bool ShowWindowByHandle(WindowHandle handle, bool show);

// Takes the Close command away from a top-level window: no Close button on its title bar, and
// a close asked for by the window system (Alt+F4, the title bar menu) is refused; the program
// itself can still close it. False when the handle names no top-level window, or the window
// had no Close command left.
bool RemoveCloseCommand(WindowHandle handle);

// The desktop's bell.
void Beep();

}  // namespace plat
