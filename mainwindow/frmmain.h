#pragma once
// The main window of the program: the MDI frame of the project windows, with the menus, the
// toolbar and its two read-out boxes, the status bar, the hidden Adjust pop-up, the common
// dialog, the View options the drawing code reads, and the project documents (new, open,
// save, close, the recent-file list, the defaults of a new project).
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/mainwindowapi.h"
#include "platform/commondialog.h"
#include "views/frmproject.h"

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace bym {



class frmMain : public QMainWindow, public MainWindowApi {
  Q_OBJECT
public:
  // Runs the window's load.
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // ---- what the other windows use ----
  QWidget* Window() override { return this; }
  void SetFileName(const std::string& fileName) override { FileName_ = fileName; }
  std::string FileName() const override { return FileName_; }
  bool ViewOptionChecked(ViewOption option) const override;
  void SetStatusPanel(int panel, const std::string& text) override;
  void SetWhatIsIt(const std::string& text) override;
  void SetCoordinates(const std::string& text) override;
  void mnuFileSave_Click() override;
  ProjectWindowApi* ActiveForm() override;
  void ShowProjectParameters(int32_t mdiNumber) override;
  QMenu* mnuAdjust() override { return mnuAdjust_; }
  plat::CommonDialog* CommonDialog1() override { return &CommonDialog1_; }

  // ---- window events ----
  // Activation: the first opens the command-line file, every later one recalculates and
  // redraws the active project.
  void Form_Activate();

  // ---- project documents ----
  void LoadNewProject(const std::string& path);
  void LoadRecordDefaults(bool builtInOnly);
  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnuFileSaveAs_Click();
  void mnuFileClose_Click();
  void mnuFileExit_Click();
  void mnuMRU_Click(int index);

  // ---- the recent-file list ----
  void AddRecentFile(const std::string& path);
  int FindRecentFile(const std::string& path) const;
  void InsertRecentFile(const std::string& path);
  static std::string FileNameOnly(const std::string& path);
  void MoveRecentFileToTop(const std::string& caption, int index, const std::string& path);
  void LoadRecentFiles();
  void SaveRecentFiles();
  // Takes out one entry; the entries below it move up.
  void RemoveRecentFile(int index);
  int32_t RecentFileCount = -1;

  // ---- commands that come with their own windows ----
  void mnuExportSub_Click(int index);
  void mnuFilePrint_Click();
  void mnuEditCopy_Click();
  void mnuProjectParameters_Click();
  void mnuViewRefresh_Click();
  void mnuViewStats_Click();
  void mnuViewCoordinates_Click();
  void mnuViewBOM_Click();
  void mnuViewType_Click(int index);
  void mnuZoomSub_Click(int index);
  void mnuToolsSub_Click(int index);
  void mnuWindowArrange_Click(int how);
  void mnuHelpContents_Click(int index);
  void mnuHelpAbout_Click();
  void mnuAdjustSub_Click(int index);
  void tbToolBar_ButtonClick(const std::string& key);
  void tbToolBar_ButtonMenuClick(const std::string& key, int position);
  void ZoomButton_Click(const std::string& key);

  // The View option toggles (menu and toolbar) and the toolbar and status bar switches.
  void ToggleViewOption(ViewOption option);
  void mnuViewToolbar_Click();
  void mnuViewStatusBar_Click();

  // ---- controls ----
  QMdiArea* mdiArea = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuFileNew = nullptr;
  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuFileBar0 = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QMenu* mnuExport = nullptr;
  std::vector<QAction*> mnuExportSub;
  QAction* mnuFileBar1 = nullptr;
  QAction* mnuFilePrint = nullptr;
  QAction* mnuFileBar3 = nullptr;
  std::vector<QAction*> mnuMRU;
  QAction* mnuFileBar5 = nullptr;
  QAction* mnuFileExit = nullptr;
  QMenu* mnuEdit = nullptr;
  QAction* mnuEditCopy = nullptr;
  QAction* mnueditDash0 = nullptr;
  QAction* mnuProjectParameters = nullptr;
  QMenu* mnuView = nullptr;
  QAction* mnuViewToolbar = nullptr;
  QAction* mnuViewStatusBar = nullptr;
  QAction* mnu3Dmode = nullptr;
  QAction* mnuViewPallets = nullptr;
  QAction* mnuViewUnusedSpace = nullptr;
  QAction* mnuViewGrid = nullptr;
  QAction* mnuViewDimensions = nullptr;
  QAction* mnuViewTitleBlock = nullptr;
  QAction* mnuViewRackSections = nullptr;
  QAction* mnuViewColumns = nullptr;
  QAction* mnuViewLogo = nullptr;
  QAction* mnuViewRefresh = nullptr;
  QAction* mnuViewStats = nullptr;
  QAction* mnuViewCoordinates = nullptr;
  QAction* mnuViewBOM = nullptr;
  std::vector<QAction*> mnuViewType;
  QMenu* mnuZoom = nullptr;
  std::vector<QAction*> mnuZoomSub;
  QMenu* mnuTools = nullptr;
  std::vector<QAction*> mnuToolsSub;
  QMenu* mnuWindow = nullptr;
  QAction* mnuWindowCascade = nullptr;
  QAction* mnuWindowTileHorizontal = nullptr;
  QAction* mnuWindowTileVertical = nullptr;
  QMenu* mnuHelp = nullptr;
  std::vector<QAction*> mnuHelpContents;
  QAction* mnuHelpAbout = nullptr;
  std::vector<QAction*> mnuAdjustSub;

  QToolBar* tbToolBar = nullptr;
  // The toolbar's buttons by key.
  std::map<std::string, QAction*> Buttons;
  QLineEdit* txtWhatIsIt = nullptr;
  QLineEdit* txtCoordinates = nullptr;
  QStatusBar* sbStatusBar = nullptr;
  std::array<QLabel*, 6> Panels{};

  bool ActivatedOnce = false;
  bool FirstRun = false;

  // The menu item of a View option, and the caption it is stored under.
  QAction* ViewOptionItem(ViewOption option) const;

  // The window placement in twips.
  struct Placement {
    double left, top, width, height;
  };
  Placement CurrentPlacement() const;

  // The project windows, in the order they were opened; closed ones are left out.
  std::vector<frmProject*> ProjectWindows() const;

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Form_Load();
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  bool Form_QueryUnload();
  void Form_Unload();
  void OpenCommandLineFile();
  void FillWindowMenu();
  void OnSubWindowActivated(QMdiSubWindow* window);
  frmProject* ActiveProjectWindow() const;
  // Where the open and save dialogs start: the setting, or the default project folder.
  std::string ProjectFolderSetting(bool storeWhenEmpty);

  std::string FileName_;
  plat::CommonDialog CommonDialog1_;
  QMenu* mnuAdjust_ = nullptr;
  QMenu* mnuZoomInList_ = nullptr;
  QPointer<frmProject> activeProject_;
  bool deactivatedToOwnWindow_ = false;
};

// The default project folder: the user's documents folder and "Baymora".
std::string DefaultProjectFolder();

// The file filter of every project dialog.
inline constexpr const char* kProjectFilter = "Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*";

// A project file is one whose first record is in use (InUse = -1); nothing else is looked at.
bool IsProjectFile(const std::string& path);

// Whether two names lead to the same file (compared as canonical paths).
bool SameFile(const std::string& a, const std::string& b);

// The command-line file name: a double quote at either end becomes a blank, then blanks are
// trimmed.
std::string CommandLineFileName(const std::string& fileName);

}  // namespace bym
