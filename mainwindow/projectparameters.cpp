// The parameters editor shown over the main window, for a project window and for a new project,
// and closed with its project.
#include "mainwindow/frmmain.h"
#include "parameters/frmprojectparameters.h"

namespace bym {

void frmMain::ShowProjectParameters(int32_t mdiNumber) {
  ShowParametersEditor(mdiNumber, this);
  // The editor is modal over this window: when it closes, this window is activated again,
  // which recalculates and redraws the project.
  if (ActivatedOnce) Form_Activate();
}

void frmMain::ProjectClosed(int32_t mdiNumber) { CloseParametersEditorOver(mdiNumber); }

}  // namespace bym
