#pragma once
// The start-up of the platform's GUI part: the services the runtime declares for code without
// widgets (boxes and dialogs built in code, windows by handle, the bell) are carried out from
// here on by Qt. The program calls it once its application object exists; so do the test
// programs, before they put their scripted answers in place of the boxes. In another program
// that loads the tools library and runs a Qt widgets application, the runtime calls it at the
// first box (by its C name, bym_InstallDesktopServices).
namespace plat {

void InstallDesktopServices();

}  // namespace plat
