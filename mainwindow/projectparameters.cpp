// The parameters editor shown over the main window, for a project window and for a new project.
#include "mainwindow/frmmain.h"
#include "parameters/frmprojectparameters.h"

namespace bym {

void frmMain::ShowProjectParameters(int32_t mdiNumber) {
  ShowParametersEditor(mdiNumber, this);
  // The editor is modal over this window: when it closes, this window is activated again,
  // which recalculates and redraws the project.
  if (ActivatedOnce) Form_Activate();
}

}  // namespace bym
