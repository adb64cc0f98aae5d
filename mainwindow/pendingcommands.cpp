// The main window's commands whose windows come with other parts of the program. Each does
// nothing until its part wires it: the handler then moves from here into the file of its
// subject (a new file of this folder), and its row in menutable.cpp stays as it is.
#include "mainwindow/frmmain.h"

namespace bym {

void frmMain::mnuExportSub_Click(int) {}
void frmMain::mnuFilePrint_Click() {}
void frmMain::mnuEditCopy_Click() {}
void frmMain::mnuProjectParameters_Click() {}
void frmMain::mnuViewRefresh_Click() {}
void frmMain::mnuViewStats_Click() {}
void frmMain::mnuViewCoordinates_Click() {}
void frmMain::mnuViewBOM_Click() {}
void frmMain::mnuViewType_Click(int) {}
void frmMain::mnuZoomSub_Click(int) {}
void frmMain::mnuWindowCascade_Click() {}
void frmMain::mnuWindowTileHorizontal_Click() {}
void frmMain::mnuWindowTileVertical_Click() {}
void frmMain::mnuAdjustSub_Click(int) {}
void frmMain::tbToolBar_ButtonMenuClick(const std::string&, int) {}
void frmMain::ZoomButton_Click(int) {}

}  // namespace bym
