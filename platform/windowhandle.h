#pragma once
// Window handles: the 32-bit numbers by which the tools library is told about a window of the
// program (to hide it while a program runs, or to take away its Close command). A window gets
// its handle when first asked for one; a handle of a window that is gone finds nothing. What can
// be done to a window by its handle is declared with the runtime (platform/runtime/
// windowservice.h); the desktop's window backend here carries it out.
#include "platform/runtime/windowservice.h"

class QWidget;

namespace plat {

// The window's handle (never 0); 0 for null.
WindowHandle HandleOf(QWidget* window);
// The window of a handle, or null.
QWidget* WindowFromHandle(WindowHandle handle);

// The window backend of the desktop: windows found by their handles, the application's bell.
WindowBackend& DesktopWindows();

}  // namespace plat
