// The main window's commands on the drawing of the active project window: File > Export writes
// the current view as a DXF drawing or a PDF file, File > Print prints it to scale, Edit > Copy
// puts it on the clipboard.
#include <QImage>
#include <QString>

#include "core/drawing/drawingstate.h"
#include "core/errorhandler.h"
#include "core/drawing/exportrecord.h"
#include "core/modulestate.h"
#include "mainwindow/filedialogsteps.h"
#include "mainwindow/frmmain.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "output/showprintersetup.h"
#include "platform/clipboard.h"
#include "platform/commondialog.h"
#include "platform/drawing/printersurface.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "records/paramindex.h"
#include "views/frmproject.h"

namespace bym {
namespace {

// OutputBusy for as long as an export or print runs, cleared however it ends.
class OutputBusyScope {
public:
  OutputBusyScope() { OutputBusy = true; }
  ~OutputBusyScope() { OutputBusy = false; }
  OutputBusyScope(const OutputBusyScope&) = delete;
  OutputBusyScope& operator=(const OutputBusyScope&) = delete;
};

// The name an export proposes: the project file's name without ".bym", or the caption of a
// project that has no file yet.
std::string ProposedExportName(const std::string& caption) {
  std::string name = RecentFileList::FileNameOnly(caption);
  if (name.size() >= 4 && QString::fromStdString(name.substr(name.size() - 4)).toUpper() == ".BYM") {
    name.replace(name.size() - 4, 4, "    ");
    name = plat::Trim(name);
  }
  return name.empty() ? caption : name;
}

struct ExportKind {
  const char* defaultExt;
  const char* extension;
  const char* filter;
};

constexpr int16_t kPortrait = 1;
constexpr int16_t kLandscape = 2;

constexpr ExportKind kExportKinds[] = {
    {"DXF", ".dxf", "Drawing Exchange Format Files (*.dxf)|*.dxf|All Files (*.*)|*.*"},
    {"PDF", ".pdf", "PDF Format Files (*.PDF)|*.pdf|All Files (*.*)|*.*"},
};

// "Error 482  Printer error": a failure's box with the OK button alone.
void ShowFailure(const std::string& lead, const plat::RuntimeError& error) {
  plat::MsgBox(lead + plat::NumberText(error.number()) + "  " + error.description(), plat::vbOKOnly);
}

}  // namespace

void frmMain::mnuExportSub_Click(int index) {
  if (OutputBusy || index < 0 || index > 1) return;
  frmProject* window = documents_.ActiveProjectWindow();
  if (!window) return;
  const ExportKind& kind = kExportKinds[index];
  plat::CommonDialog& dialog = CommonDialog1_;
  StandardHandler handler("frmMain - mnuExportSub");

  std::string folder;
  handler.Step([&] { folder = documents_.ProjectFolderSetting(false); });
  const std::string name = ProposedExportName(window->Caption());
  CurrentFolderKeeper keeper;
  bool chosen = false;
  handler.Step([&] {
    dialog = plat::CommonDialog{};
    dialog.InitDir = folder;
    dialog.DialogTitle = "Save";
    dialog.CancelError = true;
    dialog.Flags = plat::cdlOFNOverwritePrompt | plat::cdlOFNPathMustExist | plat::cdlOFNLongNames;
    dialog.DefaultExt = kind.defaultExt;
    dialog.FileName = plat::JoinPath(folder, name + kind.extension);
    dialog.Filter = kind.filter;
    chosen = ShowUnlessCancelled([&] { dialog.ShowSave(); });
  });
  keeper.Restore();
  if (!chosen || dialog.FileName.empty()) return;
  const std::string target = dialog.FileName;

  OutputBusyScope busy;
  std::string record;
  const auto startRecording = [&] {
    DrawRecordFile = ExportRecordFile::OpenOwn();
    record = DrawRecordFile->Path();
  };
  const auto drawIntoRecord = [&] {
    // At zoom 1 the picture fits the window, without scroll bars: it goes back to its top-left
    // place as well, or a picture scrolled before would stay cut off.
    window->State().ZoomFactor = 1;
    window->State().GoHome = true;
    window->RedrawProjectView(0, false);
  };
  handler.Step(startRecording);
  handler.Step(drawIntoRecord);
  bool tried = false;
  handler.Step([&] {
    // A replay that failed (a folder that may not be written, a full disk) has ended the
    // recording it read: Retry records the drawing anew and writes the file from that.
    if (tried) {
      startRecording();
      drawIntoRecord();
    }
    tried = true;
    if (index == 0) {
      ExportRecordToDxf(record, target);
    } else {
      const ProjectRecord* project = ProjectSlot(window->State().MDINumber);
      ExportRecordToPdf(record, target, true, project ? PdfDocumentNamesOf(*project) : PdfDocumentNames());
    }
  });
  // A step the user ignored may have left the recording open; the next redraw must not add to it.
  DrawRecordFile.reset();
}

void frmMain::mnuFilePrint_Click() {
  if (OutputBusy) return;
  frmProject* window = documents_.ActiveProjectWindow();
  if (!window) return;
  // An area wider than deep is printed lying on its side; so is one whose record cannot be read.
  int16_t orientation = kLandscape;
  IgnoreErrors([&] {
    const ProjectRecord& record = ProjectRecordAt(window->State().MDINumber);
    orientation = record.Params[ParamIndex::AreaWidth] > record.Params[ParamIndex::AreaDepth] ? kLandscape : kPortrait;
  });
  // Printed into a PDF file, the drawing is offered a new file named after it in the project
  // folder, as its export is; without a folder no name is offered.
  std::string proposed;
  IgnoreErrors([&] {
    proposed = plat::FreeFileName(documents_.ProjectFolderSetting(false), ProposedExportName(window->Caption()), ".pdf");
  });
  // A set-up that cannot be shown leaves the printer as it is, and the print goes on.
  bool confirmed = true;
  IgnoreErrors([&] { confirmed = ShowPrinterSetup(this, orientation, PD_PRINTSETUP, proposed); });
  // Cancelled: nothing happens, the window's caption included.
  if (!confirmed) return;
  try {
    // The print output set-up shown by the redraw sets and clears OutputBusy around its own work.
    OutputBusyScope busy;
    window->State().ZoomFactor = 1;
    window->State().GoHome = true;
    window->RedrawProjectView(0, true);
  } catch (...) {
    ShowFailure("Error ", AsRuntimeError(std::current_exception()));
  }
  // A print given up at an Abort sends nothing of what it drew.
  if (CommandGivenUp()) IgnoreErrors([] { plat::Printer().KillDoc(); });
  // The print made the picture the size of the page (also when its set-up was cancelled): the
  // window shows its drawing fitted to itself again.
  IgnoreErrors([&] { window->RedrawProjectView(0, false); });
}

void frmMain::mnuEditCopy_Click() {
  frmProject* window = documents_.ActiveProjectWindow();
  if (!window) return;
  try {
    plat::ClipboardSetImage(window->PictureImage());
  } catch (const plat::RuntimeError& error) {
    ShowFailure("Error accessing the clipboard - Error ", error);
  }
}

}  // namespace bym
