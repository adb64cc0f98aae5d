#pragma once
// The main window of the program: the MDI frame of the project windows, with the menus and the
// toolbar built from their table (menutable.h), the toolbar's two read-out boxes, the status
// bar, the hidden Adjust pop-up, the common dialog and the View options the drawing code reads.
// Its jobs live in their own files: the project documents (documentmanager.h), the recent-file
// list (recentfilelist.h); the commands of the menus each in the file of their subject. The
// toolbar's pictures are drawn by core/ui/toolbaricons.h, which the help page window shares.
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/mainwindowapi.h"
#include "equipment/frmoptions.h"
#include "mainwindow/documentmanager.h"
#include "mainwindow/recentfilelist.h"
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

namespace bym {

class frmMain : public QMainWindow, public MainWindowApi {
  Q_OBJECT

  // Declared first: the recent-file list's controls below refer to it.
  RecentFileList recentFiles_;
  DocumentManager documents_{*this};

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
  void mnuFileSave_Click() override { documents_.Save(); }
  ProjectWindowApi* ActiveForm() override;
  void ShowProjectParameters(int32_t mdiNumber) override;
  void ProjectClosed(int32_t mdiNumber) override;
  QMenu* mnuAdjust() override { return mnuAdjust_; }
  plat::CommonDialog* CommonDialog1() override { return &CommonDialog1_; }

  // ---- window events ----
  // Activation: the first opens the command-line file, every later one recalculates and
  // redraws the active project.
  void Form_Activate();
  // A project window became the active child (or none is).
  void OnSubWindowActivated(QMdiSubWindow* window);

  // ---- project documents (documentmanager.cpp) ----
  void LoadNewProject(const std::string& path) { documents_.LoadNewProject(path); }
  void LoadRecordDefaults(bool builtInOnly) { documents_.LoadRecordDefaults(builtInOnly); }
  void mnuFileNew_Click() { documents_.New(); }
  void mnuFileOpen_Click() { documents_.Open(); }
  void mnuFileSaveAs_Click() { documents_.SaveAs(); }
  void mnuFileClose_Click() { documents_.Close(); }
  void mnuFileExit_Click();
  // From now on the system's request to end (SIGTERM, SIGHUP) and a logout are closings asked
  // for, carried out as File > Exit (platform/closerequests.h), once no redraw or export is under
  // way; until the window goes.
  void AnswerCloseRequests();
  void mnuMRU_Click(int index) { documents_.OpenRecentFile(index); }
  // The project windows, in the order they were opened; closed ones are left out.
  std::vector<frmProject*> ProjectWindows() const { return documents_.ProjectWindows(); }
  DocumentManager& Documents() { return documents_; }

  // ---- the recent-file list (recentfilelist.cpp) ----
  void AddRecentFile(const std::string& path) { recentFiles_.AddRecentFile(path); }
  RecentFileList& RecentFiles() { return recentFiles_; }
  std::vector<QAction*>& mnuMRU = recentFiles_.mnuMRU;
  int32_t& RecentFileCount = recentFiles_.RecentFileCount;

  // ---- commands whose windows come with other parts of the program ----
  // (each defined in the file of its subject: outputcommands.cpp, viewcommands.cpp, ...)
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
  void mnuWindowCascade_Click();
  void mnuWindowTileHorizontal_Click();
  void mnuWindowTileVertical_Click();
  void mnuHelpContents_Click(int index);
  void mnuHelpAbout_Click();
  void mnuAdjustSub_Click(int index);
  // Item `index` of the Adjust pop-up as the project window filled it, or none.
  QAction* AdjustItem(int index) const;
  // The toolbar: a button runs its row of the toolbar table; the zoom-in button's drop-down
  // list gives its entry's position (1 to 5); the zoom buttons step in (+1) or out (-1).
  void tbToolBar_ButtonClick(const std::string& key);
  void tbToolBar_ButtonMenuClick(const std::string& key, int position);
  void ZoomButton_Click(int step);

  // The View option toggles (menu and toolbar) and the toolbar and status bar switches.
  void ToggleViewOption(ViewOption option);
  void mnuViewToolbar_Click();
  void mnuViewStatusBar_Click();

  // ---- controls ----
  // A menu item, or a menu's own item, by its name (and index within a control array).
  QAction* MenuItem(std::string_view name, int index = -1) const;
  // A menu or sub-menu by its name.
  QMenu* Menu(std::string_view name) const;
  // The menu item of a View option.
  QAction* ViewOptionItem(ViewOption option) const;

  QMdiArea* mdiArea = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* mnuFileBar5 = nullptr;
  QMenu* mnuWindow = nullptr;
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

  QToolBar* tbToolBar = nullptr;
  // The toolbar's buttons by key.
  std::map<std::string, QAction*> Buttons;
  QLineEdit* txtWhatIsIt = nullptr;
  QLineEdit* txtCoordinates = nullptr;
  QStatusBar* sbStatusBar = nullptr;
  std::array<QLabel*, 6> Panels{};

  bool ActivatedOnce = false;
  bool FirstRun = false;

  // The window placement in twips.
  struct Placement {
    double left, top, width, height;
  };
  Placement CurrentPlacement() const;

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void Form_Load();
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  // An Options window kept loaded by Cancel at its save question asks it again first.
  bool Form_QueryUnload() { return UnloadOptionsWindow() && documents_.CloseAll(); }
  void Form_Unload();
  // The program's end, whatever starts it (core/programend.h), which runs it from the event loop
  // or, after an Abort, from inside the procedure that failed: the questions, then the unload.
  // False when the user kept something open, or a save at Yes did not happen.
  bool CloseProgram();
  void FillWindowMenu();

  std::string FileName_;
  plat::CommonDialog CommonDialog1_;
  QMenu* mnuAdjust_ = nullptr;
  QPointer<frmProject> activeProject_;
  bool deactivatedToOwnWindow_ = false;
  bool answeringCloseRequests_ = false;
};

}  // namespace bym
