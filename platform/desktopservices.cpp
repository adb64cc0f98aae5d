#include "platform/desktopservices.h"

#include "platform/dialogs.h"
#include "platform/windowhandle.h"

namespace plat {

void InstallDesktopServices() {
  SetDefaultBoxBackend(&QtUiBackend());
  SetWindowBackend(&DesktopWindows());
}

}  // namespace plat

// By this name the runtime's boxes install the services in a program of another maker that
// loaded the tools library (platform/runtime/boxes.cpp).
extern "C" __attribute__((visibility("default"))) void bym_InstallDesktopServices() { plat::InstallDesktopServices(); }
