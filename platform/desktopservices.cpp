#include "platform/desktopservices.h"

#include "platform/dialogs.h"
#include "platform/windowhandle.h"

namespace plat {

void InstallDesktopServices() {
  SetDefaultBoxBackend(&QtUiBackend());
  SetWindowBackend(&DesktopWindows());
}

}  // namespace plat
