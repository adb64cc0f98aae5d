#pragma once
// The project documents of the main window: New, Open, Save, Save As and Close, the recent
// files and the command-line file, all opening their project through the one entry
// LoadNewProject; the defaults of a new project; the project windows in the order they were
// opened, and the active one; the questions about unsaved changes when the program closes.
#include <cstdint>
#include <string>
#include <vector>

namespace bym {

class frmMain;
class frmProject;

class DocumentManager {
public:
  explicit DocumentManager(frmMain& frame) : frame_(frame) {}

  // The one entry for a new project (empty path) and for a project file.
  void LoadNewProject(const std::string& path);
  // The defaults of the active window's new project: the defaults file beside the program, or
  // with `builtInOnly` (or without a usable file) the built-in ones.
  void LoadRecordDefaults(bool builtInOnly);

  // What became of a save: written, not made because the user cancelled its dialog, or failed
  // (the user has been told why).
  enum class SaveOutcome { Saved, Cancelled, Failed };

  void New();
  void Open();
  SaveOutcome Save();
  void SaveAs();
  void Close();
  // The recent-file list's entry `index`.
  void OpenRecentFile(int index);
  // The file named on the command line, at the main window's first activation.
  void OpenCommandLineFile(const std::string& commandLineFile);
  // The program end's questions: asks about each project window's unsaved changes and closes
  // it, the active one first. False, with the rest left open, at Cancel and where the save of Yes
  // did not happen (a failed one is told: the project is still open with its changes).
  bool CloseAll();

  // The project windows, in the order they were opened; closed ones are left out.
  std::vector<frmProject*> ProjectWindows() const;
  // The active project window (another one becomes active when the active one has gone), or none.
  frmProject* ActiveProjectWindow() const;

  // Where the open, save and export dialogs start: the setting, or the default project folder
  // (created when missing), which `storeWhenEmpty` stores as the setting.
  std::string ProjectFolderSetting(bool storeWhenEmpty);

private:
  // One file, one window: true, after telling the user, when a project window other than
  // `window` holds `path`. Every door that binds a window to a file asks (Open, Save As, and
  // Save of a new project), so two windows never save over each other's work.
  bool HeldByAnotherWindow(const frmProject* window, const std::string& path) const;

  frmMain& frame_;
};

// The default project folder: the user's documents folder and "Baymora".
std::string DefaultProjectFolder();

// The file filter of every project dialog.
inline constexpr const char* kProjectFilter = "Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*";

// A project file is one whose first record is in use (InUse = -1); nothing else is looked at.
bool IsProjectFile(const std::string& path);
// What opening `path` says of a file that is no project file: "" for a project file, "This is
// not a valid Baymora File" (for no regular file, or one that is no project), or, for a file its
// user may not read (its mode, or a folder on its path that may not be entered), that it cannot
// be read and why, in the words of the run-time error ("Permission denied"), as a failed save
// says it.
std::string ProjectFileRefusal(const std::string& path);

// Whether two names lead to the same file (compared as canonical paths).
bool SameFile(const std::string& a, const std::string& b);

// The command-line file name: a double quote at either end becomes a blank, then blanks are
// trimmed.
std::string CommandLineFileName(const std::string& fileName);

}  // namespace bym
