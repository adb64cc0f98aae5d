// The Tools menu of the main window.
#include "equipment/frmoptions.h"
#include "mainwindow/frmmain.h"

namespace bym {

namespace {
constexpr int kCustomize = 4;
}  // namespace

void frmMain::mnuToolsSub_Click(int index) {
  // Clearing custom widths, toggling the first segment and rotating the area (0 to 2) come with
  // the layout editing commands.
  if (index == kCustomize) ShowOptionsWindow();
}

}  // namespace bym
