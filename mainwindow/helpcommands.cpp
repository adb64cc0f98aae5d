// The Help menu of the main window: its help pages, the feedback mail and the About box.
#include "help/frmabout_common.h"
#include "help/helppages.h"
#include "mainwindow/frmmain.h"

namespace bym {

void frmMain::mnuHelpContents_Click(int index) { HelpContentsClick(static_cast<int16_t>(index), this); }

void frmMain::mnuHelpAbout_Click() { ShowAboutBox(this); }

}  // namespace bym
