/*
 * Forwards each window call to the installed backend; while none is installed the two window calls
 * return false and Beep does nothing.
 */
#include "platform/runtime/windowservice.h"

namespace plat {
namespace {
WindowBackend* current = nullptr;
}  // namespace

void SetWindowBackend(WindowBackend* backend) { current = backend; }

bool ShowWindowByHandle(WindowHandle handle, bool show) { return current && current->showWindow(handle, show); }

bool RemoveCloseCommand(WindowHandle handle) { return current && current->removeCloseCommand(handle); }

void Beep() {
  if (current) current->beep();
}

}  // namespace plat
