// The core's state for the whole run, as before the program's start: no project slot, no main
// window (nor its orderly end), no flag set, no export record, and the tools library not loaded.
#include "core/drawing/clogfont.h"
#include "core/drawing/drawingstate.h"
#include "core/errorhandler.h"
#include "core/programend.h"
#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "tests/support/cleanstart.h"

namespace bym::test {
namespace {

void ResetCore() {
  ProjectRecords.clear();
  MainWindow = nullptr;
  SetOrderlyEnd(nullptr);
  ForgetGivenUpCommand();
  DeveloperMode = false;
  DataRootOverride.clear();
  TempFileNumber = 0;
  OutputBusy = false;
  ActiveMetric = false;
  ErrorSource.clear();
  AreaSegments.clear();
  DrawRecordFile.reset();
  TextFont.reset();
  toolslib::Unload();
}

const bool registered = RegisterReset(ResetCore);

}  // namespace
}  // namespace bym::test
