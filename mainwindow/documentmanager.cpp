#include "mainwindow/documentmanager.h"

#include <QFont>
#include <QFontInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <span>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "mainwindow/filedialogsteps.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/rowfitmessage.h"
#include "parameters/fields/defaultsfile.h"
#include "parameters/frmprojectparameters.h"
#include "platform/commondialog.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/events.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/shellfolders.h"
#include "project/projectfile.h"
#include "records/builtindefaults.h"
#include "records/storednames.h"
#include "views/frmproject.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings = "Settings";

// The message about the copies that unfinished saves of a project left tells this choice of its
// dialogs, which shows them.
static_assert(std::string_view(kProjectFilter).find(kAllFilesChoice) != std::string_view::npos);

// A fresh project dialog starting in `folder`, raising error 32755 when it is cancelled.
void PrepareProjectDialog(plat::CommonDialog& dialog, const std::string& folder, const char* title,
                          const std::string& fileName, long flags) {
  dialog = plat::CommonDialog{};
  dialog.InitDir = folder;
  dialog.DialogTitle = title;
  dialog.FileName = fileName;
  dialog.Flags = flags;
  dialog.Filter = kProjectFilter;
  dialog.CancelError = true;
}

constexpr long kSaveFlags = plat::cdlOFNOverwritePrompt | plat::cdlOFNPathMustExist | plat::cdlOFNLongNames;

void CreateFolderWhenMissing(const std::string& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
}

// The tools library's test: a file or folder of that name exists. What is in a folder its user
// may not enter cannot be seen, nor said to be gone: its opening says why it cannot be read.
bool Exists(const std::string& path) {
  if (path.empty()) return false;
  if (EXIST(path) == -1) return true;
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == EACCES;
}

}  // namespace

std::string DefaultProjectFolder() { return plat::JoinPath(plat::GetSpecialFolderPath(plat::Csidl::Personal), "Baymora"); }

bool IsProjectFile(const std::string& path) { return ProjectFileRefusal(path).empty(); }

std::string ProjectFileRefusal(const std::string& path) {
  constexpr const char* kNotAProjectFile = "This is not a valid Baymora File";
  std::string start;
  try {
    start = plat::ReadFileStart(path, PackedRecord::Size);
  } catch (const plat::RuntimeError& error) {
    // A folder, a pipe or a device is no project file; a file that may be one but cannot be
    // read (of mode 000, or in a folder its user may not enter) is not said to be invalid: the
    // user learns what stops it.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : errno == ENOENT || errno == ENOTDIR)
      return kNotAProjectFile;
    return "The project file \"" + path + "\" cannot be read: " + error.description() + ".";
  }
  if (start.size() != PackedRecord::Size) return kNotAProjectFile;
  PackedProjectRecord bytes{};
  std::copy(start.begin(), start.end(), bytes.begin());
  return UnpackRecord(bytes).InUse == -1 ? "" : kNotAProjectFile;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (fs::exists(ca, ec) && fs::exists(cb, ec)) return fs::equivalent(ca, cb, ec);
  return ca == cb;
}

std::string CommandLineFileName(const std::string& fileName) {
  std::string name = fileName;
  if (!name.empty() && name.front() == '"') name.front() = ' ';
  if (!name.empty() && name.back() == '"') name.back() = ' ';
  return plat::Trim(name);
}

std::vector<frmProject*> DocumentManager::ProjectWindows() const {
  std::vector<frmProject*> windows;
  for (QMdiSubWindow* sub : frame_.mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    auto* window = qobject_cast<frmProject*>(sub->widget());
    if (window && !window->Closed()) windows.push_back(window);
  }
  return windows;
}

frmProject* DocumentManager::ActiveProjectWindow() const {
  if (QMdiSubWindow* sub = frame_.mdiArea->currentSubWindow()) {
    auto* window = qobject_cast<frmProject*>(sub->widget());
    if (window && !window->Closed()) return window;
  }
  // As in any MDI frame, another child is the active one while children are left.
  const std::vector<frmProject*> windows = ProjectWindows();
  if (windows.empty()) return nullptr;
  frmProject* next = windows.back();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(next->parentWidget())) frame_.mdiArea->setActiveSubWindow(sub);
  return next;
}

void DocumentManager::OpenCommandLineFile(const std::string& commandLineFile) {
  const std::string name = CommandLineFileName(commandLineFile);
  if (name.empty()) return;
  if (!Exists(name)) {
    plat::MsgBox("File does not exist " + name, plat::vbOKOnly);
    return;
  }
  TellLeftBackups(name);
  if (const std::string refusal = ProjectFileRefusal(name); refusal.empty()) {
    LoadNewProject(name);
    frame_.RecentFiles().AddRecentFile(name);
  } else {
    plat::MsgBox(refusal, plat::vbOKOnly);
  }
}

bool DocumentManager::CloseAll() {
  while (frmProject* window = ActiveProjectWindow()) {
    ProjectWindowState& state = window->State();
    if (state.SaveChangesRequired) {
      const std::string caption = window->Caption();
      const int answer =
          plat::MsgBox("Do you want to save the changes you made to " + caption, plat::vbYesNoCancel, caption);
      if (answer == plat::vbCancel) return false;
      if (answer == plat::vbYes) {
        // A save that did not happen stops the end, whatever the user chose in its error box:
        // the project would otherwise go with its changes, and the ones not yet asked about
        // with it. The user can save it elsewhere and end again.
        const SaveOutcome saved = Save();
        if (saved == SaveOutcome::Failed) {
          plat::MsgBox("The program has not ended: \"" + caption + "\" could not be saved.\r"
                       "It is still open with its changes; save it elsewhere with File > Save As.",
                       plat::vbExclamation, plat::kAppTitle);
        }
        if (saved != SaveOutcome::Saved) return false;
      } else {
        state.SaveChangesRequired = false;
      }
    }
    if (!window->CloseWindow()) return false;
  }
  return true;
}

std::string DocumentManager::ProjectFolderSetting(bool storeWhenEmpty) {
  const std::string fallback = DefaultProjectFolder();
  CreateFolderWhenMissing(fallback);
  if (!storeWhenEmpty) return plat::GetSetting(kSettings, "Project File Path", fallback);
  std::string folder = plat::GetSetting(kSettings, "Project File Path", "");
  if (folder.empty()) {
    plat::SaveSetting(kSettings, "Project File Path", fallback);
    folder = fallback;
  }
  return folder;
}

bool DocumentManager::HeldByAnotherWindow(const frmProject* window, const std::string& path) const {
  if (path.empty()) return false;
  for (frmProject* open : ProjectWindows()) {
    if (open != window && SameFile(open->State().FileName, path)) {
      plat::MsgBox("This project file is already open.", plat::vbOKOnly);
      return true;
    }
  }
  return false;
}

void DocumentManager::LoadNewProject(const std::string& path) {
  StandardHandler handler("frmMain - LoadNewProject");
  // A file already shown in a window is refused, whatever its window's caption says now.
  if (HeldByAnotherWindow(nullptr, path)) return;
  int32_t n = 0;
  if (!handler.Step([&] {
        n = static_cast<int32_t>(ProjectRecords.size());
        ProjectRecords.emplace_back();
      })) {
    return;
  }
  const bool maximized = ActiveProjectWindow() == nullptr;
  auto* window = new frmProject(n, path);
  auto show = [&] {
    QMdiSubWindow* sub = frame_.mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(frame_.windowIcon());
    if (maximized) sub->showMaximized();
    else sub->showNormal();
    frame_.mdiArea->setActiveSubWindow(sub);
    // The activation may not have reached the window when the frame is not active.
    frame_.OnSubWindowActivated(sub);
  };
  if (path.empty()) {
    handler.Step([&] {
      window->SetCaption(NewProjectCaption(n));
      show();
    });
    handler.Step([&] { ProjectRecords[static_cast<size_t>(n)].InUse = 0; });
    handler.Step([&] { LoadRecordDefaults(false); });
    handler.Step([&] { window->State().SaveChangesRequired = true; });
    handler.Step([&] { frame_.ShowProjectParameters(n); });
    // Defaults the editor was left without accepting may hold racking that does not fit.
    handler.Step([&] { TellRowMisfit(ProjectRecords.at(static_cast<size_t>(n))); });
    return;
  }
  bool loaded = false;
  handler.Step([&] { loaded = window->LoadFile(); });
  if (!loaded) {
    // A refused file opens no window; its slot stays unused.
    ProjectRecords[static_cast<size_t>(n)].InUse = 0;
    delete window;
    return;
  }
  handler.Step([&] {
    window->SetCaption(window->State().FileName);
    show();
  });
  handler.Step([&] {
    window->State().ZoomFactor = 1;
    window->State().RecalculateRequired = kRecalculate;
    window->RedrawProjectView(0, false);
  });
  // A file may hold racking the editor's rules never saw (made before them, or by hand).
  handler.Step([&] { TellRowMisfit(ProjectRecords.at(static_cast<size_t>(n))); });
}

void DocumentManager::LoadRecordDefaults(bool builtInOnly) {
  StandardHandler handler("frmMain - LoadRecordDefaults");
  frmProject* window = ActiveProjectWindow();
  if (!window) return;
  ProjectRecord* const slot = ProjectSlot(window->State().MDINumber);
  if (!slot) return;
  ProjectRecord& record = *slot;
  const std::string path = DefaultsFilePath();
  if (!builtInOnly && Exists(path)) {
    bool read = false;
    std::string problem;
    // A pipe or a device under this name would never end its read: it is no defaults file.
    if (!plat::IsRegularFile(path)) problem = "it is not a regular file";
    else handler.Step([&] {
      // Read as a regular file only: a pipe or a device under this name is refused, not waited on.
      const std::string bytes = plat::ReadFileStart(path, PackedRecord::Size);
      const std::span<const uint8_t> got(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      problem = ProjectFileProblem(got);
      if (!problem.empty()) return;
      record = UnpackRecord(got);
      read = true;
    });
    if (read) return;
    // Defaults that cannot make a project (a short or damaged file) are not copied; the new
    // project starts from the built-in defaults instead.
    if (!problem.empty()) {
      plat::MsgBox("The defaults file \"" + path + "\" cannot be used:\r" + problem + ".\rThe built-in defaults are used.",
                   plat::vbOKOnly | plat::vbExclamation);
    }
  }
  handler.Step([&] { ApplyBuiltInDefaultFields(record); });
  handler.Step([&] {
    const ProgramVersion v = GetProgramVersion();
    record.VersionMajor = v.major;
    record.VersionMinor = v.minor;
    record.VersionRevision = v.revision;
  });
  handler.Step([&] {
    // A user name the project file cannot keep whole (settings written by hand or by another
    // program) is told and left out, never cut: the user types one in Project Parameters.
    const std::string user = plat::GetSetting(kSettings, "User Name", "");
    const std::string refusal = StoredNameRefusal(user, kProjectFileHolds, PackedRecord::UserNameWidth);
    if (!refusal.empty()) {
      plat::MsgBox("The user name \"" + user + "\" of Tools > Customize is not given to the new project.\r" +
                       refusal,
                   plat::vbOKOnly | plat::vbExclamation, "User Name");
    }
    record.UserName = PaddedName(refusal.empty() ? user : std::string(), PackedRecord::UserNameWidth);
  });
  handler.Step([&] {
    record.ProjectName = PaddedName(plat::Trim(window->Caption()), PackedRecord::ProjectNameWidth);
  });
  handler.Step([&] {
    // The size the screen renders "Arial" 8 pt at, which need not be exactly 8.
    QFont font(QString::fromStdString(record.DimensionFontName));
    font.setPointSizeF(8);
    record.DimensionFontSize = static_cast<float>(QFontInfo(font).pointSizeF());
    record.TitleFontName = record.DimensionFontName;
    record.TitleFontSize = record.DimensionFontSize;
  });
  // The parameters editor is unloaded here, so the one shown next starts afresh.
  handler.Step([&] { UnloadParametersEditor(); });
  handler.Step([&] {
    ApplyBuiltInDefaultParams(record);
    record.Params[ParamIndex::CreationDate] = plat::Now();
  });
}

void DocumentManager::New() {
  if (OutputBusy) return;
  LoadNewProject("");
}

void DocumentManager::Open() {
  plat::CommonDialog& dialog = *frame_.CommonDialog1();
  if (OutputBusy) return;
  StandardHandler handler("frmMain - mnuFileOpen_Click");
  std::string folder;
  if (!handler.Step([&] { folder = ProjectFolderSetting(true); })) return;
  CurrentFolderKeeper keeper;
  bool chosen = false;
  handler.Step([&] {
    PrepareProjectDialog(dialog, folder, "Open", "",
                         plat::cdlOFNPathMustExist | plat::cdlOFNFileMustExist | plat::cdlOFNLongNames);
    chosen = ShowUnlessCancelled([&] { dialog.ShowOpen(); });
  });
  keeper.Restore();
  if (!chosen) return;
  const std::string file = dialog.FileName;
  if (file.empty()) return;
  plat::DoEvents();
  TellLeftBackups(file);
  if (const std::string refusal = ProjectFileRefusal(file); refusal.empty()) {
    const size_t before = ProjectRecords.size();
    LoadNewProject(file);
    // Only a file that was opened goes to the recent-file list.
    if (ProjectRecords.size() > before && ProjectRecords.back().InUse != 0) frame_.RecentFiles().AddRecentFile(file);
  } else {
    plat::MsgBox(refusal, plat::vbOKOnly);
  }
}

DocumentManager::SaveOutcome DocumentManager::Save() {
  plat::CommonDialog& dialog = *frame_.CommonDialog1();
  frmProject* window = ActiveProjectWindow();
  if (!window) return SaveOutcome::Cancelled;
  StandardHandler handler("frmMain - mnuFileSave_Click");
  std::string folder;
  if (!handler.Step([&] { folder = ProjectFolderSetting(false); })) return SaveOutcome::Failed;
  ProjectWindowState& state = window->State();
  std::string name = state.FileName;
  if (name.empty()) {
    CurrentFolderKeeper keeper;
    bool chosen = false;
    const bool shown = handler.Step([&] {
      PrepareProjectDialog(dialog, folder, "Save", plat::JoinPath(folder, window->Caption() + ".bym"), kSaveFlags);
      dialog.DefaultExt = "BYM";
      chosen = ShowUnlessCancelled([&] { dialog.ShowSave(); });
    });
    keeper.Restore();
    if (!shown) return SaveOutcome::Failed;
    if (!chosen || dialog.FileName.empty()) return SaveOutcome::Cancelled;
    name = dialog.FileName;
  }
  // Not written: the project keeps the name it had, so the next save asks again.
  if (HeldByAnotherWindow(window, name) || !window->SaveFileAs(name)) return SaveOutcome::Failed;
  handler.Step([&] { window->SetCaption(state.FileName); });
  handler.Step([&] { window->RedrawProjectView(0, false); });
  handler.Step([&] { frame_.RecentFiles().AddRecentFile(state.FileName); });
  return SaveOutcome::Saved;
}

void DocumentManager::SaveAs() {
  plat::CommonDialog& dialog = *frame_.CommonDialog1();
  frmProject* window = ActiveProjectWindow();
  if (!window) return;
  ProjectWindowState& state = window->State();
  // Save As ends quietly on an error of its own steps.
  IgnoreErrors([&] {
    const std::string folder = ProjectFolderSetting(false);
    CurrentFolderKeeper keeper;
    PrepareProjectDialog(dialog, folder, "Save As", state.FileName, kSaveFlags);
    const bool chosen = ShowUnlessCancelled([&] { dialog.ShowSave(); });
    keeper.Restore();
    if (!chosen || dialog.FileName.empty()) return;
    // Not written: the project keeps the name it had.
    if (HeldByAnotherWindow(window, dialog.FileName) || !window->SaveFileAs(dialog.FileName)) return;
    window->SetCaption(state.FileName);
    window->RedrawProjectView(0, false);
    frame_.RecentFiles().AddRecentFile(state.FileName);
  });
}

void DocumentManager::Close() {
  if (OutputBusy) return;
  if (frmProject* window = ActiveProjectWindow()) window->CloseWindow();
}

void DocumentManager::OpenRecentFile(int index) {
  RecentFileList& recent = frame_.RecentFiles();
  if (index < 0 || index > recent.RecentFileCount) return;
  StandardHandler handler("frmMain - mnuMru_Click");
  const std::string path = recent.PathOf(index);
  if (!Exists(path)) {
    plat::MsgBox("This file no longer exists", plat::vbOKOnly);
    // Only this entry goes; the others keep their order, and the stored list follows.
    handler.Step([&] {
      recent.RemoveRecentFile(index);
      recent.SaveRecentFiles();
    });
    return;
  }
  TellLeftBackups(path);
  if (const std::string refusal = ProjectFileRefusal(path); refusal.empty()) {
    handler.Step([&] { recent.MoveRecentFileToTop(recent.CaptionOf(index), index, path); });
    handler.Step([&] { LoadNewProject(path); });
  } else {
    plat::MsgBox(refusal, plat::vbOKOnly);
  }
}

}  // namespace bym
